#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace rebisco {

class Autoprueba;

// Lo que se ve del panel en la pantalla, comparado con lo que había detrás sin él.
namespace FotoDelPanel {

// Un fondo liso de un color conocido que cubre una zona de la pantalla, sin tomar el foco:
// contra él se ve qué deja pasar la ventana del panel y qué oscurece su sombra.
class Telon {
public:
    static inline const QColor color{150, 170, 200};

    explicit Telon(const QRect& zona);
    ~Telon();
    // Está a la vista y cubre la zona entera.
    bool cubre(Autoprueba& a);

private:
    std::unique_ptr<QWidget> ventana;
    QRect zona;
};

// Lo que la pantalla muestra en ese rectángulo (coordenadas globales); nula si no se pudo.
QImage foto(const QRect& zona);

// Las dos fotos de la misma zona y dónde caen en ellas la ventana y su tarjeta.
struct Fotos {
    QImage fondo;    // sin el panel
    QImage conPanel; // con el panel delante
    QRect ventana;   // en coordenadas de las fotos
    QRect tarjeta;
    int radio = 0;
    bool compositor = false;
};

// Cada comprobación da lo que vio mal, o nada si se cumple.
// Alrededor de la ventana todo sigue como estaba: ni marco ni sombra puestos por otros.
std::optional<QString> sinSombraAjena(const Fotos& f);
// En el margen transparente cae la sombra de la tarjeta, más abajo que arriba, y se apaga
// antes del borde de la ventana.
std::optional<QString> franjaDeLaSombra(const Fotos& f);
// Las esquinas de la ventana dejan ver lo de detrás, la tarjeta es redonda y, con sombra,
// la sombra rodea la curva igual que los lados rectos.
std::optional<QString> esquinas(const Fotos& f);

} // namespace FotoDelPanel

} // namespace rebisco
