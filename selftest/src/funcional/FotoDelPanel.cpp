#include "funcional/FotoDelPanel.h"

#include "autoprueba/Autoprueba.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rebisco::FotoDelPanel {

namespace {

// Lo que cabe de diferencia entre dos fotos de lo mismo (el redondeo del compositor).
constexpr int ruido = 6;
// Lo que la sombra cae por debajo de la tarjeta.
constexpr int caida = 9;

double luz(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// La luz media de un cuadrado de 3 × 3 píxeles alrededor del punto.
double luz(const QImage& foto, QPointF centro) {
    const int cx = static_cast<int>(std::lround(centro.x()));
    const int cy = static_cast<int>(std::lround(centro.y()));
    double suma = 0;
    int n = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (foto.valid(x, y)) {
                suma += luz(foto.pixel(x, y));
                ++n;
            }
    return n ? suma / n : 0;
}

// Cuánto más oscuro se ve ese punto con el panel que sin él.
double oscurece(const Fotos& f, QPointF p) {
    return luz(f.fondo, p) - luz(f.conPanel, p);
}

int diferencia(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// La mayor diferencia entre las dos fotos dentro del rectángulo.
int diferenciaEn(const Fotos& f, const QRect& zona) {
    int mayor = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (f.fondo.valid(x, y) && f.conPanel.valid(x, y))
                mayor = std::max(mayor, diferencia(f.fondo.pixel(x, y), f.conPanel.pixel(x, y)));
    return mayor;
}

QString numero(double valor) {
    return QString::number(valor, 'f', 1);
}

} // namespace

Telon::Telon(const QRect& zona)
    : ventana(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                     Qt::WindowDoesNotAcceptFocus))
    , zona(zona) {
    ventana->setWindowTitle(QStringLiteral("telón de la autoprueba"));
    ventana->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette paleta = ventana->palette();
    paleta.setColor(QPalette::Window, color);
    ventana->setPalette(paleta);
    ventana->setAutoFillBackground(true);
    ventana->setGeometry(zona);
    ventana->show();
}

Telon::~Telon() = default;

bool Telon::cubre(Autoprueba& a) {
    return a.hasta(5, [&] {
        // El gestor de ventanas puede colocarla a su gusto la primera vez.
        if (ventana->geometry() != zona) ventana->setGeometry(zona);
        return ventana->isVisible() && ventana->windowHandle() &&
               ventana->windowHandle()->isExposed() && ventana->frameGeometry().contains(zona);
    });
}

QImage foto(const QRect& zona) {
    QScreen* pantalla = QGuiApplication::screenAt(zona.center());
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return {};
    const QPoint origen = zona.topLeft() - pantalla->geometry().topLeft();
    return pantalla->grabWindow(0, origen.x(), origen.y(), zona.width(), zona.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::optional<QString> sinSombraAjena(const Fotos& f) {
    int cambiados = 0, mayor = 0;
    for (int y = 0; y < f.fondo.height(); ++y)
        for (int x = 0; x < f.fondo.width(); ++x) {
            if (f.ventana.contains(x, y)) continue;
            const int d = diferencia(f.fondo.pixel(x, y), f.conPanel.pixel(x, y));
            mayor = std::max(mayor, d);
            if (d > ruido) ++cambiados;
        }
    if (cambiados == 0) return std::nullopt;
    return QStringLiteral("alrededor de la ventana cambiaron %1 píxeles, hasta %2 niveles")
        .arg(cambiados)
        .arg(mayor);
}

std::optional<QString> franjaDeLaSombra(const Fotos& f) {
    const QRect& v = f.ventana;
    const QRect& t = f.tarjeta;
    const double centroX = t.x() + t.width() / 2.0;
    const double abajo = oscurece(f, {centroX, t.y() + t.height() + caida / 2.0});
    const double arriba = oscurece(f, {centroX, t.y() - caida / 2.0 - 1});
    const double borde = std::max({
        oscurece(f, {centroX, v.bottom() - 1.0}),
        oscurece(f, {centroX, v.top() + 1.0}),
        oscurece(f, {v.left() + 1.0, v.center().y() + 0.0}),
        oscurece(f, {v.right() - 1.0, v.center().y() + 0.0}),
    });
    QStringList mal;
    if (abajo < 6) mal << QStringLiteral("bajo la tarjeta no hay sombra");
    if (abajo < arriba + 3) mal << QStringLiteral("la sombra no cae hacia abajo");
    if (borde > 3) mal << QStringLiteral("la sombra llega al borde de la ventana");
    if (mal.isEmpty()) return std::nullopt;
    return mal.join(QStringLiteral("; ")) +
           QStringLiteral(" (oscurece %1 abajo, %2 arriba, %3 en el borde)")
               .arg(numero(abajo), numero(arriba), numero(borde));
}

std::optional<QString> esquinas(const Fotos& f) {
    QStringList mal;
    const QRect& v = f.ventana;
    const QRect& t = f.tarjeta;
    constexpr int lado = 5;
    const std::pair<QString, QRect> rincones[] = {
        {QStringLiteral("arriba a la izquierda"), QRect(v.left(), v.top(), lado, lado)},
        {QStringLiteral("arriba a la derecha"), QRect(v.right() - lado + 1, v.top(), lado, lado)},
        {QStringLiteral("abajo a la izquierda"),
         QRect(v.left(), v.bottom() - lado + 1, lado, lado)},
        {QStringLiteral("abajo a la derecha"),
         QRect(v.right() - lado + 1, v.bottom() - lado + 1, lado, lado)},
    };
    for (const auto& [nombre, zona] : rincones)
        if (const int d = diferenciaEn(f, zona); d > ruido)
            mal << QStringLiteral("la esquina %1 de la ventana tapa lo de detrás (%2 niveles)")
                       .arg(nombre)
                       .arg(d);

    // Junto a cada esquina de la tarjeta: fuera de la curva se ve lo de detrás (con la sombra
    // de arriba, muy tenue); dentro, la tarjeta. Abajo, con sombra, eso lo dice la sombra.
    struct Curva {
        QString nombre;
        QPointF esquina;
        QPointF haciaDentro;
        bool arriba;
    };
    const double izquierda = t.x(), derecha = t.x() + t.width(), tope = t.y(),
                 suelo = t.y() + t.height();
    const Curva curvas[] = {
        {QStringLiteral("arriba a la izquierda"), {izquierda, tope}, {1, 1}, true},
        {QStringLiteral("arriba a la derecha"), {derecha - 1, tope}, {-1, 1}, true},
        {QStringLiteral("abajo a la izquierda"), {izquierda, suelo - 1}, {1, -1}, false},
        {QStringLiteral("abajo a la derecha"), {derecha - 1, suelo - 1}, {-1, -1}, false},
    };
    for (const auto& c : curvas) {
        if (!c.arriba && f.compositor) continue;
        const QPointF fuera = c.esquina + 3 * c.haciaDentro;
        const QPointF dentro = c.esquina + 12 * c.haciaDentro;
        const double cambioFuera = std::abs(oscurece(f, fuera));
        const double cambioDentro = std::abs(oscurece(f, dentro));
        if (cambioFuera > 10 || cambioDentro < 15)
            mal << QStringLiteral("la tarjeta no es redonda %1 (cambia %2 fuera de la curva y %3 "
                                  "dentro)")
                       .arg(c.nombre, numero(cambioFuera), numero(cambioDentro));
    }

    if (f.compositor) {
        // A la misma distancia de la forma de la sombra, la esquina redonda oscurece como un
        // lado recto; una sombra rectangular oscurecería mucho más en la diagonal.
        constexpr double distancia = 5;
        const double pie = suelo + caida;
        const double recto = oscurece(f, {izquierda + t.width() / 2.0, pie + distancia});
        const double r = f.radio, s = std::sqrt(0.5);
        const std::pair<QString, QPointF> diagonales[] = {
            {QStringLiteral("abajo a la izquierda"),
             QPointF(izquierda + r, pie - r) + (r + distancia) * QPointF(-s, s)},
            {QStringLiteral("abajo a la derecha"),
             QPointF(derecha - r, pie - r) + (r + distancia) * QPointF(s, s)},
        };
        if (recto < 4)
            mal << QStringLiteral("bajo la tarjeta no hay sombra (%1)").arg(numero(recto));
        for (const auto& [nombre, punto] : diagonales) {
            const double curva = oscurece(f, punto);
            if (curva > 1.25 * recto + 2 || curva < 0.4 * recto)
                mal << QStringLiteral("la sombra no sigue la curva %1 (oscurece %2 en la curva "
                                      "y %3 en el lado)")
                           .arg(nombre, numero(curva), numero(recto));
        }
    }
    if (mal.isEmpty()) return std::nullopt;
    return mal.join(QStringLiteral("; "));
}

} // namespace rebisco::FotoDelPanel
