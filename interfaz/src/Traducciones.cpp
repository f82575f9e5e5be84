#include "interfaz/Traducciones.h"

#include "interfaz/Idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace rebisco::Traducciones {

namespace {

struct Puestas {
    QPointer<QTranslator> propia;
    QPointer<QTranslator> deQt;
    QString ruta;
};

Puestas& puestas() {
    static Puestas p;
    return p;
}

void quitar(QPointer<QTranslator>& traductor) {
    if (!traductor) return;
    QCoreApplication::removeTranslator(traductor);
    delete traductor;
}

} // namespace

bool instalar(QCoreApplication& aplicacion, const QString& idioma, const QStringList& carpetas) {
    auto& p = puestas();
    quitar(p.propia);
    quitar(p.deQt);
    p.ruta.clear();

    auto deQt = std::make_unique<QTranslator>(&aplicacion);
    if (deQt->load(QStringLiteral("qtbase_") + idioma,
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(deQt.get()))
        p.deQt = deQt.release();

    if (idioma == u"es") return false;
    const QString nombre = QStringLiteral("rebisco_%1.qm").arg(idioma);
    for (const auto& carpeta : carpetas) {
        const QString ruta = QDir(carpeta).filePath(nombre);
        if (!QFileInfo::exists(ruta)) continue;
        auto propia = std::make_unique<QTranslator>(&aplicacion);
        // Una tabla que no se deja leer no tapa a la siguiente.
        if (!propia->load(ruta) || !QCoreApplication::installTranslator(propia.get())) continue;
        p.propia = propia.release();
        p.ruta = QFileInfo(ruta).absoluteFilePath();
        return true;
    }
    return false;
}

bool instalar(QCoreApplication& aplicacion) {
    return instalar(aplicacion, Idioma::actual(), carpetas(QCoreApplication::applicationDirPath()));
}

QStringList carpetas(const QString& carpetaPrograma) {
    const QDir programa(carpetaPrograma);
    return {QDir::cleanPath(programa.filePath(QStringLiteral("traducciones"))),
            QDir::cleanPath(programa.filePath(QStringLiteral("../share/rebisco/traducciones")))};
}

QString cargada() {
    return puestas().ruta;
}

} // namespace rebisco::Traducciones
