// El entorno de la corrida: una prueba, en español, con su historial abierto.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"

#include <interfaz/Idioma.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Textos.h>

namespace rebisco::Funcional {

void entorno(Autoprueba& a) {
    a.comprobar(QStringLiteral("corre en modo de prueba"), a.estado.entorno().esPrueba(),
                [] { return QStringLiteral("falta REBISCO_DATOS, que pone el modo de prueba"); });

    // Un texto de la tabla dice si de verdad sale en español, no solo si se eligió.
    const QString texto = localizable("Copiado al portapapeles");
    a.comprobar(QStringLiteral("corre en español, que es el idioma en que estas comprobaciones "
                               "comparan textos"),
                Idioma::actual() == u"es" && texto == u"Copiado al portapapeles", [&] {
                    return QStringLiteral("el idioma es «%1» y el aviso de copia dice «%2»; el "
                                          "español se elige lanzando con LANGUAGE=es")
                        .arg(Idioma::actual(), texto);
                });

    a.comprobar(QStringLiteral("el historial se abrió"),
                a.estado.almacenAbierto() && !a.estado.errorAlmacen(), [&] {
                    return a.estado.errorAlmacen().value_or(QStringLiteral("no hay historial"));
                });

    a.medir(QStringLiteral("acceso al portapapeles general de una app nueva"),
            QStringLiteral("%1 (0 sin decidir, 1 preguntar, 2 permitir, 3 denegar)")
                .arg(a.estado.plataforma().general().comportamientoAcceso()));

    // Pegar con el teclado depende de XTest; una prueba ni lo pregunta: nunca pega.
    a.comprobar(QStringLiteral("en las pruebas no se consulta el permiso de control del equipo"),
                !a.estado.puedePegar(), [&] {
                    return QStringLiteral("la prueba se da por capaz de pegar (XTest: %1)")
                        .arg(a.estado.plataforma().escritorio().confiable()
                                 ? QStringLiteral("disponible")
                                 : QStringLiteral("no disponible"));
                });
}

} // namespace rebisco::Funcional
