#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;

namespace plataforma {
class Portapapeles;
}

namespace rebisco {

class ControlPanel;
class EstadoApp;

// Una corrida de la autoprueba: maneja el programa de verdad desde dentro (el estado, el
// panel, el historial, los ajustes) y escribe una línea por comprobación. Todo en el hilo
// principal; las esperas dejan correr el bucle de Qt, y con él el vigilante y el panel.
class Autoprueba {
public:
    Autoprueba(EstadoApp& estado, ControlPanel& control, plataforma::Portapapeles& portapapeles);

    // Empieza la corrida del modo dado sobre el estado y el panel del proceso y vuelve en
    // seguida; al acabar, el bucle de Qt termina con 0 si nada falló, o con 1.
    static void correr(const QString& modo);

    EstadoApp& estado;
    ControlPanel& control;
    plataforma::Portapapeles& portapapeles;
    QStringList lineas;
    int fallas = 0;

    // El detalle solo se construye si la comprobación falla.
    bool comprobar(const QString& nombre, bool correcto,
                   const std::function<QString()>& detalle = {});
    void omitir(const QString& nombre, const QString& motivo);
    void medir(const QString& nombre, const QString& valor);

    // Espera a que la condición se cumpla, mirándola cada 0,05 s y una vez más al vencer el
    // plazo; dice si llegó a cumplirse.
    bool hasta(double segundos, const std::function<bool()>& condicion);
    void esperar(double segundos);
    bool esperarPanel(double segundos = 3);

    // Una pulsación sintética para el panel, como se la daría su ventana. El código es la
    // posición de la tecla (9 es la V), los modificadores los bits de plataforma::Modificador:
    // control es la tecla Ctrl, comando la Súper.
    void tecla(int codigo, const QString& caracteres, int modificadores = 0);
    // La misma pulsación, para dársela a otra ventana (los ajustes).
    std::unique_ptr<QKeyEvent> pulsacion(int codigo, const QString& caracteres,
                                         int modificadores = 0);

    // El portapapeles de la corrida: el que vigila el programa.
    bool copiarTexto(const QString& texto);
    std::optional<QString> textoEnPortapapeles();
    std::vector<std::string> tiposEnPortapapeles();

    // Una imagen opaca RGBA en PNG que nunca sale igual dos veces.
    static QByteArray png(int ancho, int alto, int semilla);
    // historial.sqlite y su -wal en la carpeta de datos, en bytes.
    std::int64_t tamanoDeLaBase() const;
    // El salvapantallas de la sesión dice que la pantalla está bloqueada.
    static bool pantallaBloqueada();
    // La memoria residente del proceso, en megas.
    static double memoria();

    // Cierra el estado, escribe el informe y da el estado de salida del proceso.
    int terminar();

private:
    bool terminado = false;
};

} // namespace rebisco
