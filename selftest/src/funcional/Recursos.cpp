// Los dibujos y colores que el programa lleva dentro: los símbolos de la bandeja, el acento
// índigo en nuestras ventanas y el icono de la aplicación.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <ajustes/VentanaAjustes.h>
#include <interfaz/Apariencia.h>
#include <interfaz/Dibujo.h>
#include <interfaz/Marca.h>
#include <panel/ControlPanel.h>
#include <rebisco/EstadoApp.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace rebisco::Funcional {

namespace {

double alfa(const QImage& imagen, int x, int y) {
    return imagen.pixelColor(x, y).alphaF();
}

// A dos píxeles por punto, como se mira la hoja de símbolos.
QImage aDosPorPunto(const Dibujo& dibujo, const QColor& tinta = Qt::black) {
    return dibujo.imagen(QSize(36, 36), tinta).convertToFormat(QImage::Format_ARGB32);
}

struct Punto {
    int x, y;
    double minimo, maximo; // opacidad, sin los extremos
};

// Los puntos que no cumplen, o nada.
QString fuera(const QImage& imagen, std::initializer_list<Punto> puntos) {
    QStringList malos;
    for (const auto& p : puntos) {
        const double a = alfa(imagen, p.x, p.y);
        if (!(a > p.minimo && a < p.maximo))
            malos << QStringLiteral("(%1, %2) alfa=%3").arg(p.x).arg(p.y).arg(a, 0, 'f', 3);
    }
    return malos.join(QStringLiteral(", "));
}

bool parecido(const QColor& a, const QColor& b, double tolerancia) {
    return std::abs(a.redF() - b.redF()) <= tolerancia &&
           std::abs(a.greenF() - b.greenF()) <= tolerancia &&
           std::abs(a.blueF() - b.blueF()) <= tolerancia;
}

QString rgb(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Cuántos píxeles opacos de la imagen son de ese color (a unas unidades de 255).
int pixelesDe(const QImage& imagen, const QColor& color) {
    const QImage argb = imagen.convertToFormat(QImage::Format_ARGB32);
    int cuenta = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(fila[x]) == 255 && std::abs(qRed(fila[x]) - color.red()) <= 3 &&
                std::abs(qGreen(fila[x]) - color.green()) <= 3 &&
                std::abs(qBlue(fila[x]) - color.blue()) <= 3)
                ++cuenta;
    }
    return cuenta;
}

// La mayor diferencia de un canal entre dos imágenes del mismo tamaño; 256 si no se parecen.
int diferencia(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int mayor = 0;
    for (int fila = 0; fila < x.height(); ++fila) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(fila));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(fila));
        for (int col = 0; col < x.width(); ++col)
            mayor = std::max({mayor, std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col])),
                              std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
    }
    return mayor;
}

// Lo que falla de una plantilla: su tamaño, su marca, o píxeles de otro color que la tinta.
QString problemasDePlantilla(const char* nombre, const Dibujo& dibujo) {
    QStringList problemas;
    if (dibujo.tamano() != QSizeF(18, 18))
        problemas << QStringLiteral("%1 mide %2 × %3")
                         .arg(QLatin1String(nombre))
                         .arg(dibujo.tamano().width())
                         .arg(dibujo.tamano().height());
    if (!dibujo.plantilla())
        problemas << QStringLiteral("%1 no es de plantilla").arg(QLatin1String(nombre));
    // Un solo color con transparencia: teñido de rojo, todo lo que se ve es rojo.
    const QColor rojo(220, 30, 40);
    const QImage imagen = dibujo.imagen(QSize(72, 72), rojo).convertToFormat(QImage::Format_ARGB32);
    int vistos = 0, deOtroColor = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++vistos;
            if (!parecido(c, rojo, 0.03)) ++deOtroColor;
        }
    if (vistos < 72 * 72 / 10 || deOtroColor > 0)
        problemas << QStringLiteral("%1 teñido: %2 píxeles visibles, %3 de otro color")
                         .arg(QLatin1String(nombre))
                         .arg(vistos)
                         .arg(deOtroColor);
    return problemas.join(QStringLiteral("; "));
}

} // namespace

void recursos(Autoprueba& a) {
    const auto paquete = Marca::cargar(QStringLiteral(":/rebisco/marca"));
    const auto dibujoApp = Dibujo::cargar(QStringLiteral(":/rebisco/rebisco.svg"), false);
    a.comprobar(QStringLiteral("los dibujos propios vienen en el paquete"),
                Marca::enPaquete() && paquete.enPaquete && dibujoApp.has_value(), [&] {
                    return QStringLiteral("los cuatro de la marca=%1 el icono=%2")
                        .arg(paquete.enPaquete)
                        .arg(dibujoApp.has_value());
                });

    {
        const auto normal = problemasDePlantilla("BarraNormal", Marca::barraNormal());
        const auto pausa = problemasDePlantilla("BarraPausa", Marca::barraPausa());
        a.comprobar(QStringLiteral("el símbolo de la barra mide 18 puntos y es de plantilla"),
                    normal.isEmpty() && pausa.isEmpty(), [&] {
                        QStringList partes{normal, pausa};
                        partes.removeAll(QString());
                        return partes.join(QStringLiteral("; "));
                    });
    }

    const QImage normal = aDosPorPunto(Marca::barraNormal());
    const QImage pausa = aDosPorPunto(Marca::barraPausa());
    {
        const auto malos =
            fuera(normal, {{18, 9, 0.9, 1.01}, {18, 25, 0.9, 1.01}, {10, 30, 0.15, 0.5}});
        a.comprobar(QStringLiteral("el símbolo normal es la nave, el haz tenue y la hoja"),
                    malos.isEmpty(), [&] { return malos; });
    }
    {
        const auto malos =
            fuera(pausa, {{18, 9, 0.9, 1.01}, {18, 25, 0.9, 1.01}, {10, 30, -1, 0.02}});
        // El mismo dibujo: lo que la pausa pinta entero es igual en el normal, y no añade nada;
        // lo que le falta es el haz.
        int distintos = 0, anadidos = 0, delHaz = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x) {
                const double n = alfa(normal, x, y), p = alfa(pausa, x, y);
                if (p > 0.9 && std::abs(n - p) > 0.02) ++distintos;
                if (p > n + 0.02) ++anadidos;
                if (p < 0.02 && n > 0.15 && n < 0.5) ++delHaz;
            }
        a.comprobar(QStringLiteral("en pausa es el mismo símbolo sin el haz"),
                    malos.isEmpty() && distintos == 0 && anadidos == 0 && delHaz >= 20, [&] {
                        return QStringLiteral("%1 nave u hoja distintas=%2 píxeles de más=%3 "
                                              "píxeles del haz que faltan=%4")
                            .arg(malos)
                            .arg(distintos)
                            .arg(anadidos)
                            .arg(delHaz);
                    });
    }

    {
        const QColor claro = Marca::acento(false), oscuro = Marca::acento(true);
        const QColor deClara = Marca::acento(Apariencia::clara());
        const QColor deOscura = Marca::acento(Apariencia::oscura());
        a.comprobar(
            QStringLiteral("el color de acento del paquete es el índigo, más claro en modo oscuro"),
            parecido(claro, QColor(88, 86, 214), 0.03) &&
                parecido(oscuro, QColor(125, 122, 255), 0.03) && deClara == claro &&
                deOscura == oscuro,
            [&] {
                return QStringLiteral("claro=%1 oscuro=%2 con la paleta clara=%3 con la oscura=%4")
                    .arg(rgb(claro), rgb(oscuro), rgb(deClara), rgb(deOscura));
            });
    }

    {
        // Qt no da aquí el acento del escritorio: nuestras ventanas pintan el suyo sea cual sea
        // el tema. La fila elegida del panel y el interruptor encendido de los ajustes.
        const QColor esperado = Marca::acento(QApplication::palette());
        const QImage panel = QImage::fromData(a.control.instantanea(), "PNG");
        const int enPanel = pixelesDe(panel, esperado);
        const bool hayFilas = !a.estado.recortes().empty();
        // Con «Pegar en la app activa» encendido, como viene.
        auto& preferencias = a.estado.preferencias();
        const bool pegaba = preferencias.boolean(Preferencias::pegarAlElegir);
        if (!pegaba) preferencias.set(Preferencias::pegarAlElegir, true);
        // Los ajustes con el tema del escritorio y con uno oscuro: el índigo sigue, más claro.
        const auto enAjustes = [&](const std::optional<QPalette>& paleta, const QColor& color) {
            auto ajustes = std::make_unique<VentanaAjustes>(a.estado);
            if (paleta) ajustes->setPalette(*paleta);
            ajustes->adjustSize();
            return pixelesDe(ajustes->grab().toImage(), color);
        };
        const QColor indigoOscuro = Marca::acento(true);
        const int conSuTema = enAjustes(std::nullopt, esperado);
        const int conOscuro = enAjustes(Apariencia::oscura(), indigoOscuro);
        if (!pegaba) preferencias.set(Preferencias::pegarAlElegir, false);
        a.comprobar(QStringLiteral("los controles de nuestras ventanas usan el índigo"),
                    hayFilas && enPanel >= 2000 && conSuTema >= 150 && conOscuro >= 150, [&] {
                        return QStringLiteral("píxeles %1: en la fila elegida del panel=%2 (con "
                                              "filas=%3), en los ajustes=%4; %5 en los ajustes "
                                              "oscuros=%6")
                            .arg(rgb(esperado))
                            .arg(enPanel)
                            .arg(hayFilas)
                            .arg(conSuTema)
                            .arg(rgb(indigoOscuro))
                            .arg(conOscuro);
                    });
    }

    {
        // El icono que el programa da al escritorio (el de sus ventanas y el de la entrada
        // «rebisco» del menú) es el dibujo, pintado de nuevo a cada tamaño.
        QStringList problemas;
        if (QGuiApplication::desktopFileName() != u"rebisco")
            problemas << QStringLiteral("entrada de escritorio «%1»")
                             .arg(QGuiApplication::desktopFileName());
        const QIcon icono = QApplication::windowIcon();
        if (icono.isNull() || !dibujoApp) problemas << QStringLiteral("sin icono");
        for (int lado : {16, 22, 32, 48, 64, 128, 256, 512}) {
            if (icono.isNull() || !dibujoApp) break;
            const QImage dado = icono.pixmap(QSize(lado, lado), 1.0).toImage();
            const QImage dibujado = dibujoApp->imagen(QSize(lado, lado), QColor());
            if (const int d = diferencia(dado, dibujado); d > 2)
                problemas << QStringLiteral("a %1 px difiere en %2").arg(lado).arg(d);
        }
        // Instalado, la entrada nombra ese icono y el tema lo tiene como SVG.
        const QDir prefijo(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        const QString entrada =
            prefijo.filePath(QStringLiteral("share/applications/rebisco.desktop"));
        if (QFileInfo::exists(entrada)) {
            QSettings leida(entrada, QSettings::IniFormat);
            const auto nombre = leida.value(QStringLiteral("Desktop Entry/Icon")).toString();
            if (nombre != u"rebisco")
                problemas << QStringLiteral("la entrada dice Icon=%1").arg(nombre);
            if (!QFileInfo::exists(prefijo.filePath(
                    QStringLiteral("share/icons/hicolor/scalable/apps/rebisco.svg"))))
                problemas << QStringLiteral("falta el SVG instalado");
        }
        a.comprobar(QStringLiteral("el programa declara su icono escalable al escritorio"),
                    problemas.isEmpty(), [&] { return problemas.join(QStringLiteral("; ")); });
    }

    {
        QStringList problemas;
        const QIcon icono = Marca::iconoApp();
        for (int lado : {16, 48, 256}) {
            if (icono.isNull()) {
                problemas << QStringLiteral("sin icono");
                break;
            }
            const QImage imagen = icono.pixmap(QSize(lado, lado), 1.0)
                                      .toImage()
                                      .convertToFormat(QImage::Format_ARGB32);
            // Las esquinas quedan fuera del cuadrado redondeado; a un lado de la nave, el fondo
            // índigo y opaco; en el centro de su disco, la nave clara.
            const QColor fondo = imagen.pixelColor(lado * 12 / 100, lado / 2);
            const QColor nave = imagen.pixelColor(lado / 2 - lado / 10, lado * 30 / 100);
            if (alfa(imagen, 0, 0) >= 0.05 || alfa(imagen, lado - 1, lado - 1) >= 0.05)
                problemas << QStringLiteral("a %1 px las esquinas no están vacías").arg(lado);
            if (fondo.alphaF() <= 0.95 || fondo.blue() <= fondo.red() + 60)
                problemas << QStringLiteral("a %1 px el fondo es %2").arg(lado).arg(rgb(fondo));
            if (nave.lightness() <= 200)
                problemas << QStringLiteral("a %1 px la nave es %2").arg(lado).arg(rgb(nave));
        }
        a.comprobar(QStringLiteral("el icono de la app es la nave sobre el fondo de la marca"),
                    problemas.isEmpty(), [&] { return problemas.join(QStringLiteral("; ")); });
    }
}

} // namespace rebisco::Funcional
