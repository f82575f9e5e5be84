// Las líneas del informe de la autoprueba las lee un guion: el formato es exacto.
#include <autoprueba/Informe.h>

#include <gtest/gtest.h>

#include <optional>

namespace rebisco {
namespace {

struct CasoLinea {
    QString obtenida;
    QString esperada;
};

TEST(Informe, LasLineasTienenSuFormatoExacto) {
    const CasoLinea casos[] = {
        {Informe::ok(QStringLiteral("captura texto")), QStringLiteral("OK     captura texto")},
        {Informe::falla(QStringLiteral("captura texto"), QStringLiteral("total=2 esperado=3")),
         QStringLiteral("FALLA  captura texto \u2014 total=2 esperado=3")},
        {Informe::falla(QStringLiteral("captura texto"), QString()),
         QStringLiteral("FALLA  captura texto")},
        {Informe::omitida(QStringLiteral("los atajos"), QStringLiteral("no hay ninguno")),
         QStringLiteral("OMITIDA los atajos \u2014 no hay ninguno")},
        {Informe::medida(QStringLiteral("memoria al arrancar"), Informe::megas(43.44)),
         QStringLiteral("MEDIDA memoria al arrancar: 43.4 MB")},
        {Informe::milisegundos(2.25), QStringLiteral("2.2 ms")},
        {Informe::milisegundos(0.06), QStringLiteral("0.1 ms")},
        {Informe::segundos(7.005), QStringLiteral("7.00 s")},
        {Informe::segundos(176), QStringLiteral("176.00 s")},
        {Informe::siNo(true), QStringLiteral("sí")},
        {Informe::siNo(false), QStringLiteral("no")},
        {Informe::resultado(0), QStringLiteral("RESULTADO correcto")},
        {Informe::resultado(1), QStringLiteral("RESULTADO 1 fallas")},
        {Informe::resultado(12), QStringLiteral("RESULTADO 12 fallas")},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caso.obtenida, caso.esperada);
}

struct CasoEntero {
    std::optional<QString> valor;
    long long capturas;
};

TEST(Informe, LaCargaLeeUnEnteroDecimalOTomaTresMil) {
    const CasoEntero casos[] = {
        {std::nullopt, 3000},
        {QStringLiteral("100000"), 100000},
        {QStringLiteral("+25"), 25},
        {QStringLiteral("-4"), -4},
        {QStringLiteral("0"), 0},
        {QStringLiteral(""), 3000},
        {QStringLiteral("+"), 3000},
        {QStringLiteral("12a"), 3000},
        {QStringLiteral(" 12"), 3000},
        {QStringLiteral("12 "), 3000},
        {QStringLiteral("+-3"), 3000},
        {QStringLiteral("--3"), 3000},
        {QStringLiteral("1e3"), 3000},
        {QStringLiteral("0x10"), 3000},
        {QStringLiteral("99999999999999999999999"), 3000},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Informe::capturasDeCarga(caso.valor), caso.capturas)
            << (caso.valor ? caso.valor->toStdString() : "(sin variable)");
}

} // namespace
} // namespace rebisco
