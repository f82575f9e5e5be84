#include "autoprueba/Diagnostico.h"

#include <interfaz/Marca.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace rebisco::Diagnostico {

std::optional<QByteArray> dibujarSimbolos() {
    constexpr int lado = 192, margen = 24;
    QImage hoja(4 * lado, lado, QImage::Format_ARGB32);
    if (hoja.isNull()) return std::nullopt;
    struct Baldosa {
        const Dibujo& simbolo;
        QColor fondo, tinta;
    };
    const QColor claro = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    const QColor oscuro = QColor::fromRgbF(0.16f, 0.16f, 0.16f);
    const Baldosa baldosas[] = {
        {Marca::barraNormal(), claro, Qt::black},
        {Marca::barraPausa(), claro, Qt::black},
        {Marca::barraNormal(), oscuro, Qt::white},
        {Marca::barraPausa(), oscuro, Qt::white},
    };
    {
        QPainter pintor(&hoja);
        for (int i = 0; i < 4; ++i) {
            const QRect rect(i * lado, 0, lado, lado);
            pintor.fillRect(rect, baldosas[i].fondo);
            const auto interior = rect.adjusted(margen, margen, -margen, -margen);
            pintor.drawImage(interior.topLeft(),
                             baldosas[i].simbolo.imagen(interior.size(), baldosas[i].tinta));
        }
    }
    QByteArray png;
    QBuffer salida(&png);
    if (!salida.open(QIODevice::WriteOnly) || !hoja.save(&salida, "PNG")) return std::nullopt;
    return png;
}

QImage imagen(QWidget& ventana, bool conFondo, int margen) {
    if (!ventana.isVisible() || !ventana.windowHandle() || !ventana.windowHandle()->isExposed())
        return {};
    QScreen* pantalla = ventana.screen();
    if (!pantalla) return {};
    if (!conFondo) return pantalla->grabWindow(ventana.winId()).toImage();
    const QRect marco = ventana.frameGeometry()
                            .adjusted(-margen, -margen, margen, margen)
                            .translated(-pantalla->geometry().topLeft());
    return pantalla->grabWindow(0, marco.x(), marco.y(), marco.width(), marco.height()).toImage();
}

std::optional<QByteArray> capturar(QWidget& ventana, bool conFondo) {
    const QImage foto = imagen(ventana, conFondo);
    if (foto.isNull()) return std::nullopt;
    QByteArray png;
    QBuffer salida(&png);
    if (!salida.open(QIODevice::WriteOnly) || !foto.save(&salida, "PNG")) return std::nullopt;
    return png;
}

} // namespace rebisco::Diagnostico
