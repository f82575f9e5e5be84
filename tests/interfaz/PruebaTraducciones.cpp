#include <interfaz/Formato.h>
#include <interfaz/Traducciones.h>
#include <plataforma/Memoria.h>
#include <rebisco/Teclas.h>
#include <rebisco/Textos.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Traducciones = rebisco::Traducciones;
namespace Formato = rebisco::Formato;

namespace {

// La carpeta donde la compilación deja la tabla, junto al programa.
const QString tablas = QStringLiteral(CARPETA_TRADUCCIONES);

QApplication& aplicacion() {
    return *qApp;
}

nucleo::Recorte imagen(std::string vista) {
    return {.clase = nucleo::ClaseRecorte::imagen, .vista = std::move(vista)};
}

QString atajoPorDefecto() {
    plataforma::memoria::TecladoMemoria teclado;
    return rebisco::Teclas::texto(teclado, 9, 768); // ⇧⌘V
}

// Los textos que se comparan al pie de la letra, en cada idioma.
struct Caso {
    const char* que;
    std::function<QString()> texto;
    const char* es;
    const char* en;
};

const std::vector<Caso>& casos() {
    static const std::vector<Caso> lista{
        {"aviso de copia", [] { return rebisco::localizable("Copiado al portapapeles"); },
         "Copiado al portapapeles", "Copied to the clipboard"},
        {"imagen", [] { return Formato::titulo(imagen("800 × 600")); }, "Imagen de 800 × 600",
         "800 × 600 image"},
        {"imagen sin medidas", [] { return Formato::titulo(imagen("")); }, "Imagen", "Image"},
        {"menú: mostrar",
         [] { return rebisco::deMenu("Mostrar el historial  %1").arg(atajoPorDefecto()); },
         "Mostrar el historial  Mayús+Súper+V", "Show History  Shift+Super+V"},
        {"menú: pausa", [] { return rebisco::deMenu("Pausar la captura"); }, "Pausar la captura",
         "Pause Capture"},
        {"título del panel", [] { return rebisco::localizable("Historial del portapapeles"); },
         "Historial del portapapeles", "Clipboard History"},
        {"aviso de pegado",
         [] {
             return rebisco::localizable(
                 "Para pegar directo en la app activa, rebisco necesita la extensión XTest del "
                 "servidor gráfico. Mientras tanto, solo copia.");
         },
         "Para pegar directo en la app activa, rebisco necesita la extensión XTest del servidor "
         "gráfico. Mientras tanto, solo copia.",
         "To paste straight into the active app, rebisco needs the display server's XTest "
         "extension. Until then, rebisco only copies."},
        {"sección de permisos", [] { return rebisco::localizable("Permisos del sistema"); },
         "Permisos del sistema", "System permissions"},
        {"0 recortes", [] { return Formato::recortes(0); }, "0 recortes", "0 clips"},
        {"1 recorte", [] { return Formato::recortes(1); }, "1 recorte", "1 clip"},
        {"2 recortes", [] { return Formato::recortes(2); }, "2 recortes", "2 clips"},
        {"1 resultado", [] { return Formato::resultados(1); }, "1 resultado", "1 result"},
        {"21 resultados", [] { return Formato::resultados(21); }, "21 resultados", "21 results"},
        // Un texto propio de Qt: el menú de un campo de texto sigue al idioma elegido.
        {"menú del campo de Qt",
         [] { return QCoreApplication::translate("QLineEdit", "Select All"); }, "Seleccionar todo",
         "Select All"},
    };
    return lista;
}

void comprobar(bool ingles) {
    for (const auto& caso : casos()) {
        SCOPED_TRACE(caso.que);
        // En std::string, para que un fallo se lea.
        EXPECT_EQ(caso.texto().toStdString(), ingles ? caso.en : caso.es);
    }
}

TEST(Traducciones, EnInglesLaTablaDeLaCompilacionDaLosTextosEsperados) {
    ASSERT_TRUE(Traducciones::instalar(aplicacion(), QStringLiteral("en"), {tablas}));
    EXPECT_EQ(Traducciones::cargada().toStdString(),
              (tablas + QStringLiteral("/rebisco_en.qm")).toStdString());
    comprobar(true);
}

TEST(Traducciones, EnEspanolNoSeCargaNingunaTabla) {
    // Aunque antes hubiera una en inglés: elegir otra vez quita la anterior.
    ASSERT_TRUE(Traducciones::instalar(aplicacion(), QStringLiteral("en"), {tablas}));
    EXPECT_FALSE(Traducciones::instalar(aplicacion(), QStringLiteral("es"), {tablas}));
    EXPECT_TRUE(Traducciones::cargada().isEmpty());
    comprobar(false);
}

TEST(Traducciones, SeBuscaEnCadaCarpetaPorOrden) {
    QTemporaryDir vacia, rota;
    ASSERT_TRUE(vacia.isValid() && rota.isValid());
    QFile basura(rota.filePath(QStringLiteral("rebisco_en.qm")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es una tabla");
    basura.close();

    struct Orden {
        const char* que;
        QStringList carpetas;
        bool cargada;
    };
    const Orden ordenes[] = {
        {"sin tabla en la primera", {vacia.path(), tablas}, true},
        {"una tabla rota no tapa a la siguiente", {rota.path(), tablas}, true},
        {"ninguna sirve", {vacia.path(), rota.path()}, false},
        {"sin carpetas", {}, false},
    };
    for (const auto& orden : ordenes) {
        SCOPED_TRACE(orden.que);
        EXPECT_EQ(Traducciones::instalar(aplicacion(), QStringLiteral("en"), orden.carpetas),
                  orden.cargada);
        EXPECT_EQ(Traducciones::cargada().toStdString(),
                  orden.cargada ? (tablas + QStringLiteral("/rebisco_en.qm")).toStdString() : "");
        EXPECT_EQ(rebisco::localizable("Copiado al portapapeles").toStdString(),
                  orden.cargada ? "Copied to the clipboard" : "Copiado al portapapeles");
    }
}

} // namespace
