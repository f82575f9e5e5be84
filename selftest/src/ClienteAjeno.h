#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

namespace rebisco {

// Otra aplicación del servidor X dentro del proceso de la autoprueba: una conexión xcb que
// no es la de Qt. Lo que copia le llega a rebisco como la copia de cualquier otra app (lo que
// copia el propio rebisco no se captura), y sus capturas de teclas chocan con las de rebisco
// como las de cualquier otro programa. Atiende sus eventos en el bucle de Qt.
class ClienteAjeno {
public:
    // Nada si no hay un servidor X al que conectarse.
    static std::unique_ptr<ClienteAjeno> conectar();
    ~ClienteAjeno();
    ClienteAjeno(const ClienteAjeno&) = delete;
    ClienteAjeno& operator=(const ClienteAjeno&) = delete;

    // Toma CLIPBOARD con ese texto y lo sirve hasta que otro se lo quite.
    bool copiar(const QByteArray& utf8);

    // Si el servidor deja a este cliente capturar la tecla (código de X) con esos
    // modificadores (bits de plataforma::Modificador): no, si otro la tiene. Si la deja, la
    // suelta en seguida. Nada si no se pudo preguntar.
    std::optional<bool> puedeCapturar(std::uint8_t tecla, int modificadores);

private:
    struct Datos;
    explicit ClienteAjeno(std::unique_ptr<Datos> datos);

    std::unique_ptr<Datos> d;
};

} // namespace rebisco
