#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "funcional/Copias.h"

#include <interfaz/Formato.h>
#include <interfaz/Idioma.h>
#include <interfaz/Traducciones.h>
#include <plataforma/Teclado.h>
#include <rebisco/EstadoApp.h>
#include <rebisco/Teclas.h>
#include <rebisco/Textos.h>

#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <chrono>
#include <vector>

namespace rebisco::Modos {

namespace {

using namespace std::chrono_literals;
namespace M = plataforma::Modificador;

// Un texto de la tabla en inglés: su contexto, su clave (el español) y su inglés; los de
// cantidades, con la forma del plural.
struct Texto {
    QString contexto;
    QString clave;
    QString ingles;
    bool cantidad = false;
};

// La tabla de la que sale la compilada, tal cual está en el código fuente: la lista de todos
// los textos que el programa traduce.
std::vector<Texto> textosDeLaTabla() {
    QFile archivo(QStringLiteral(":/autoprueba/rebisco_en.ts"));
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    std::vector<Texto> textos;
    QXmlStreamReader xml(&archivo);
    QString contexto;
    Texto actual;
    bool retirado = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto nombre = xml.name();
            if (nombre == u"context") {
                contexto.clear();
            } else if (nombre == u"name") {
                contexto = xml.readElementText();
            } else if (nombre == u"message") {
                actual =
                    Texto{.contexto = contexto,
                          .cantidad = xml.attributes().value(QLatin1String("numerus")) == u"yes"};
            } else if (nombre == u"source") {
                actual.clave = xml.readElementText();
            } else if (nombre == u"translation") {
                const auto tipo = xml.attributes().value(QLatin1String("type"));
                retirado = tipo == u"vanished" || tipo == u"obsolete";
                if (!actual.cantidad) actual.ingles = xml.readElementText();
            } else if (nombre == u"numerusform") {
                // La última forma es la del plural, la que se pide con 2.
                actual.ingles = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            if (!retirado && !actual.clave.isEmpty()) textos.push_back(actual);
            retirado = false;
        }
    }
    if (xml.hasError()) return {};
    return textos;
}

QString conDos(QString texto) {
    return texto.replace(QStringLiteral("%n"), QStringLiteral("2"));
}

// Lo que la aplicación muestra de un texto de la tabla (las cantidades, en plural).
QString mostrado(const Texto& texto) {
    const auto clave = texto.clave.toUtf8();
    const auto contexto = texto.contexto.toUtf8();
    if (texto.cantidad)
        return conDos(
            QCoreApplication::translate(contexto.constData(), clave.constData(), nullptr, 2));
    return QCoreApplication::translate(contexto.constData(), clave.constData());
}

nucleo::Recorte imagen(const char* vista) {
    nucleo::Recorte recorte;
    recorte.clase = nucleo::ClaseRecorte::imagen;
    recorte.vista = vista;
    return recorte;
}

} // namespace

void idioma(Autoprueba& a) {
    const bool ingles = qEnvironmentVariable("REBISCO_IDIOMA") == u"en";
    const QString esperado = ingles ? QStringLiteral("en") : QStringLiteral("es");
    // Cada comparación da el texto en español o en inglés, según el idioma esperado.
    const auto en = [ingles](const QString& es, const QString& inglesa) {
        return ingles ? inglesa : es;
    };

    a.comprobar(
        QStringLiteral("la app eligió el idioma esperado"), Idioma::actual() == esperado, [&] {
            return QStringLiteral("eligió %1, se esperaba %2").arg(Idioma::actual(), esperado);
        });

    const auto textos = textosDeLaTabla();
    for (const auto* tabla : {"Localizable", "Menu"}) {
        const auto nombre =
            QStringLiteral("el paquete trae la tabla %1 de ese idioma").arg(QLatin1String(tabla));
        if (!ingles) {
            a.omitir(nombre, QStringLiteral("el español no tiene tabla: sus textos son las claves "
                                            "del programa"));
            continue;
        }
        // La tabla puesta, leída otra vez de su archivo: ¿trae los textos de ese contexto?
        const QString ruta = Traducciones::cargada();
        QTranslator tablaDelPaquete;
        const bool cargada = !ruta.isEmpty() && tablaDelPaquete.load(ruta);
        qsizetype delContexto = 0, conIngles = 0;
        for (const auto& texto : textos) {
            if (texto.contexto != QLatin1String(tabla) || texto.cantidad) continue;
            ++delContexto;
            if (cargada &&
                tablaDelPaquete.translate(tabla, texto.clave.toUtf8().constData()) == texto.ingles)
                ++conIngles;
        }
        a.comprobar(nombre, cargada && delContexto > 0 && conIngles == delContexto, [&] {
            return QStringLiteral("tabla=«%1» textos=%2 en inglés=%3")
                .arg(ruta)
                .arg(delContexto)
                .arg(conIngles);
        });
    }

    {
        qsizetype distintos = 0, bien = 0;
        for (const auto& texto : textos) {
            const auto visto = mostrado(texto);
            const auto clave = texto.cantidad ? conDos(texto.clave) : texto.clave;
            const auto deseado =
                ingles ? (texto.cantidad ? conDos(texto.ingles) : texto.ingles) : clave;
            if (visto != clave) ++distintos;
            if (visto == deseado) ++bien;
        }
        const auto revisados = static_cast<qsizetype>(textos.size());
        a.comprobar(
            QStringLiteral("todos los textos de las tablas salen en ese idioma"),
            revisados > 0 && bien == revisados, [&] {
                return QStringLiteral("revisados=%1 distintos=%2").arg(revisados).arg(distintos);
            });
    }

    {
        const auto texto = Copias::unico(QStringLiteral("texto para el aviso"));
        const bool guardado = Copias::copiarYEsperar(a, texto);
        const auto recorte = Copias::buscar(a, texto);
        if (recorte) a.estado.copiar(*recorte);
        const auto deseado = en(QStringLiteral("Copiado al portapapeles"),
                                QStringLiteral("Copied to the clipboard"));
        a.comprobar(
            QStringLiteral("un aviso"), guardado && recorte && a.estado.aviso() == deseado, [&] {
                if (!recorte) return QStringLiteral("no se guardó el recorte de la prueba");
                return QStringLiteral("aviso=«%1»").arg(a.estado.aviso().value_or(QString()));
            });
        a.estado.quitarAviso();
    }

    {
        const QStringList vistas{Formato::recortes(1), Formato::recortes(2), Formato::resultados(1),
                                 Formato::resultados(7)};
        const QStringList deseadas =
            ingles ? QStringList{QStringLiteral("1 clip"), QStringLiteral("2 clips"),
                                 QStringLiteral("1 result"), QStringLiteral("7 results")}
                   : QStringList{QStringLiteral("1 recorte"), QStringLiteral("2 recortes"),
                                 QStringLiteral("1 resultado"), QStringLiteral("7 resultados")};
        a.comprobar(QStringLiteral("las cantidades, en singular y en plural"), vistas == deseadas,
                    [&] { return vistas.join(QStringLiteral(" | ")); });
    }

    {
        const auto ahora = a.estado.ahora();
        const auto reciente = Formato::haceCuanto(ahora - 5s, ahora);
        const auto minutos = Formato::haceCuanto(ahora - 5min, ahora);
        const auto dias = Formato::haceCuanto(ahora - 72h, ahora);
        // Las edades las escribe ICU; de ellas se mira la forma, no cada letra.
        const auto conForma = [&](const QString& edad, const QString& cifra) {
            return edad.contains(cifra) && (ingles ? edad.endsWith(QStringLiteral(" ago"))
                                                   : edad.startsWith(QStringLiteral("hace ")));
        };
        a.comprobar(QStringLiteral("las fechas"),
                    reciente == en(QStringLiteral("ahora"), QStringLiteral("now")) &&
                        conForma(minutos, QStringLiteral("5")) &&
                        conForma(dias, QStringLiteral("3")),
                    [&] {
                        return QStringList{reciente, minutos, dias}.join(QStringLiteral(" | "));
                    });
    }

    {
        // La vista de hoy es solo el tamaño; la de un historial antiguo trae palabras delante.
        const QStringList titulos{Formato::titulo(imagen("800 × 600")),
                                  Formato::titulo(imagen("Imagen de 800 × 600"))};
        const auto deseado =
            en(QStringLiteral("Imagen de 800 × 600"), QStringLiteral("800 × 600 image"));
        a.comprobar(
            QStringLiteral("una imagen se describe en ese idioma, también si viene de un historial "
                           "antiguo"),
            titulos == QStringList{deseado, deseado},
            [&] { return titulos.join(QStringLiteral(" | ")); });
    }

    auto& teclado = a.estado.plataforma().teclado();
    {
        const auto atajo = Teclas::texto(teclado, 9, M::mayusculas | M::comando);
        const QStringList menu{deMenu("Pausar la captura"),
                               deMenu("Mostrar el historial  %1").arg(atajo)};
        const QStringList deseado =
            ingles ? QStringList{QStringLiteral("Pause Capture"),
                                 QStringLiteral("Show History  Shift+Super+V")}
                   : QStringList{QStringLiteral("Pausar la captura"),
                                 QStringLiteral("Mostrar el historial  Mayús+Súper+V")};
        // El mismo texto en la otra tabla se traduce a su manera: el menú no la toma prestada.
        const bool propia = !ingles || localizable("Pausar la captura") != menu.first();
        a.comprobar(QStringLiteral("el menú de la barra tiene su propia tabla"),
                    menu == deseado && propia, [&] {
                        return menu.join(QStringLiteral(" | ")) +
                               QStringLiteral(" — la otra tabla: ") +
                               localizable("Pausar la captura");
                    });
    }

    {
        // El aviso de pegar no lleva datos en este sistema; los que sí, con el dato en el sitio
        // que pide cada idioma.
        const QStringList vistos{
            localizable("Para pegar directo en la app activa, rebisco necesita la extensión XTest "
                        "del servidor gráfico. Mientras tanto, solo copia."),
            localizable("No se pudo cambiar el inicio automático: %1.")
                .arg(QStringLiteral("/x/rebisco.desktop")),
            Formato::titulo(imagen("1280 × 720")),
        };
        const QStringList deseados =
            ingles ? QStringList{QStringLiteral("To paste straight into the active app, rebisco "
                                                "needs the display server's XTest extension. Until "
                                                "then, rebisco only copies."),
                                 QStringLiteral("Could not change the login start: "
                                                "/x/rebisco.desktop."),
                                 QStringLiteral("1280 × 720 image")}
                   : QStringList{QStringLiteral("Para pegar directo en la app activa, rebisco "
                                                "necesita la extensión XTest del servidor gráfico. "
                                                "Mientras tanto, solo copia."),
                                 QStringLiteral("No se pudo cambiar el inicio automático: "
                                                "/x/rebisco.desktop."),
                                 QStringLiteral("Imagen de 1280 × 720")};
        a.comprobar(QStringLiteral("un texto con dos datos intercalados"), vistos == deseados,
                    [&] { return vistos.join(QStringLiteral(" | ")); });
    }

    {
        const QStringList nombres{Teclas::nombre(teclado, 49),
                                  Teclas::texto(teclado, 9, M::mayusculas | M::comando)};
        const QStringList deseados =
            ingles ? QStringList{QStringLiteral("Space"), QStringLiteral("Shift+Super+V")}
                   : QStringList{QStringLiteral("Espacio"), QStringLiteral("Mayús+Súper+V")};
        a.comprobar(QStringLiteral("el nombre de una tecla"), nombres == deseados,
                    [&] { return nombres.join(QStringLiteral(" | ")); });
    }

    a.medir(QStringLiteral("idioma del sistema, para nombrar sus paneles"), Idioma::delSistema());
    a.medir(QStringLiteral("panel del permiso"), localizable("Permisos del sistema"));
}

} // namespace rebisco::Modos
