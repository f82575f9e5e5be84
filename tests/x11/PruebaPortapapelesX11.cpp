// El portapapeles X11 contra programas reales (xclip) y contra dueños hechos a mano.
#include "EntornoX11.h"
#include "PortapapelesX11.h"

#include "nucleo/Captura.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace pruebas_x11;
using namespace nucleo;
namespace fs = std::filesystem;

namespace {

const std::string tTexto(TipoDato::texto);
const std::string tRtf(TipoDato::rtf);
const std::string tHtml(TipoDato::html);
const std::string tPng(TipoDato::png);
const std::string tTiff(TipoDato::tiff);
const std::string tRutas(TipoDato::rutas);
const std::string tArchivo = "public.file-url";
const std::string tOculto = "org.nspasteboard.ConcealedType";

Bytes imagen(int ancho, int alto, const char* formato, bool ruido) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    std::mt19937 azar(7);
    for (int y = 0; y < alto; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < ancho; ++x)
            fila[x] = ruido ? qRgb(static_cast<int>(azar() & 0xFF), x & 0xFF, y & 0xFF)
                            : qRgb(x * 255 / ancho, y * 255 / alto, 128);
    }
    QByteArray salida;
    QBuffer buffer(&salida);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato);
    return Bytes(salida.begin(), salida.end());
}

const Bytes& pngPequeno() {
    static const Bytes png = imagen(64, 48, "PNG", false);
    return png;
}

OpcionesCaptura opciones() {
    return {.ignorarConfidencial = true, .guardarImagenes = true, .bytesMaximos = 200 << 20};
}

// Lo que hará el lector de la aplicación: rutas primero; si no hay, texto, RTF, HTML e imagen.
// Las lecturas que siguen a mirar los tipos.
LecturaPortapapeles leerContenido(plataforma::Portapapeles& p, LecturaPortapapeles l = {}) {
    if (const auto rutas = p.archivos())
        for (const auto& r : *rutas)
            l.rutas.push_back(r.string());
    if (!l.rutas.empty()) return l;
    if (const auto t = p.texto()) l.datos[tTexto] = bytes(*t);
    for (const auto& tipo : {tRtf, tHtml})
        if (auto d = p.datos(tipo)) l.datos[tipo] = std::move(*d);
    if (auto png = p.datos(tPng))
        l.datos[tPng] = std::move(*png);
    else if (auto tiff = p.datos(tTiff))
        l.datos[tTiff] = std::move(*tiff);
    return l;
}

LecturaPortapapeles instantanea(plataforma::Portapapeles& p) {
    LecturaPortapapeles l;
    if (const auto t = p.tipos()) l.tipos = {t->begin(), t->end()};
    return leerContenido(p, std::move(l));
}

std::vector<std::string> tiposDe(const RecorteNuevo& r) {
    std::vector<std::string> t;
    for (const auto& rep : r.representaciones)
        t.push_back(rep.tipo);
    return t;
}

plataforma::x11::PortapapelesX11& deX11(plataforma::Portapapeles& p) {
    return dynamic_cast<plataforma::x11::PortapapelesX11&>(p);
}

// xclip -o termina bien y sin salida cuando el dueño no tiene ese destino.
bool sinContenido(const std::optional<Bytes>& leido) {
    return !leido || leido->empty();
}

double segundos(const QElapsedTimer& reloj) {
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

} // namespace

class PortapapelesX11 : public ConPantalla {
protected:
    plataforma::Portapapeles& pp() { return plataforma->general(); }
};

// --- Lo que copian otros programas ---------------------------------------------------------

struct CasoCopia {
    std::string nombre;
    std::string destino;
    std::function<Bytes()> datos;
    std::vector<std::string> tipos;
    std::optional<std::string> texto;
    std::map<std::string, std::function<Bytes()>> datosEsperados;
    std::optional<std::vector<fs::path>> archivos;
    // Resultado de la captura: una clase con los tipos de sus representaciones, o un motivo.
    std::variant<std::pair<ClaseRecorte, std::vector<std::string>>, MotivoIgnorado> captura;
};

class CopiaDeXclip : public ConPantallaYParametro<CasoCopia> {};

TEST_P(CopiaDeXclip, SeLeeConSuIdentificadorYSeCaptura) {
    const auto& c = GetParam();
    auto& p = plataforma->general();
    const Bytes datos = c.datos();
    const auto copia = copiarConXclip(p, c.destino, datos);

    EXPECT_EQ(p.tipos(), c.tipos);
    EXPECT_EQ(p.texto(), c.texto);
    for (const auto& [tipo, esperado] : c.datosEsperados)
        EXPECT_EQ(p.datos(tipo), esperado()) << tipo;
    EXPECT_EQ(p.archivos(), c.archivos);

    const auto resultado = Captura::interpretar(instantanea(p), opciones());
    if (const auto* motivo = std::get_if<MotivoIgnorado>(&c.captura)) {
        EXPECT_EQ(resultado, ResultadoCaptura{*motivo});
        return;
    }
    const auto& [clase, representaciones] = std::get<0>(c.captura);
    ASSERT_TRUE(std::holds_alternative<RecorteNuevo>(resultado));
    const auto& recorte = std::get<RecorteNuevo>(resultado);
    EXPECT_EQ(recorte.clase, clase);
    EXPECT_EQ(tiposDe(recorte), representaciones);
    // Lo guardado son los mismos bytes que se copiaron (salvo el TIFF, que pasa a PNG).
    for (const auto& rep : recorte.representaciones) {
        const auto it = c.datosEsperados.find(rep.tipo);
        if (it != c.datosEsperados.end()) {
            EXPECT_EQ(rep.datos, it->second()) << rep.tipo;
        }
    }
    if (c.archivos) {
        std::string unidas;
        for (const auto& r : *c.archivos)
            unidas += (unidas.empty() ? "" : "\n") + r.string();
        EXPECT_EQ(recorte.representaciones.at(0).datos, bytes(unidas));
    }
}

namespace {

std::function<Bytes()> fijo(std::string s) {
    return [s] { return bytes(s); };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Tabla, CopiaDeXclip,
    testing::Values(CasoCopia{"utf8",
                              "UTF8_STRING",
                              fijo("h\xc3\xa9llo w\xc3\xb6rld \xf0\x9f\x98\x80"),
                              {tTexto},
                              "h\xc3\xa9llo w\xc3\xb6rld \xf0\x9f\x98\x80",
                              {{tTexto, fijo("h\xc3\xa9llo w\xc3\xb6rld \xf0\x9f\x98\x80")}},
                              std::nullopt,
                              std::pair{ClaseRecorte::texto, std::vector{tTexto}}},
                    CasoCopia{"mimeUtf8",
                              "text/plain;charset=utf-8",
                              fijo("l\xc3\xadnea 1\nl\xc3\xadnea 2"),
                              {tTexto},
                              "l\xc3\xadnea 1\nl\xc3\xadnea 2",
                              {},
                              std::nullopt,
                              std::pair{ClaseRecorte::texto, std::vector{tTexto}}},
                    CasoCopia{"latin1",
                              "STRING",
                              fijo("caf\xe9"),
                              {tTexto},
                              "caf\xc3\xa9",
                              {},
                              std::nullopt,
                              std::pair{ClaseRecorte::texto, std::vector{tTexto}}},
                    CasoCopia{"enlace",
                              "text/plain",
                              fijo("https://ejemplo.org/a?b=1"),
                              {tTexto},
                              "https://ejemplo.org/a?b=1",
                              {},
                              std::nullopt,
                              std::pair{ClaseRecorte::enlace, std::vector{tTexto}}},
                    // HTML o RTF sin texto plano no son un recorte: el texto es lo que se guarda.
                    CasoCopia{"html",
                              "text/html",
                              fijo("<b>hola</b>"),
                              {tHtml},
                              std::nullopt,
                              {{tHtml, fijo("<b>hola</b>")}},
                              std::nullopt,
                              MotivoIgnorado::vacio},
                    CasoCopia{"rtf",
                              "text/rtf",
                              fijo("{\\rtf1 hola}"),
                              {tRtf},
                              std::nullopt,
                              {{tRtf, fijo("{\\rtf1 hola}")}},
                              std::nullopt,
                              MotivoIgnorado::vacio},
                    CasoCopia{"rtfAplicacion",
                              "application/rtf",
                              fijo("{\\rtf1 adi\\'f3s}"),
                              {tRtf},
                              std::nullopt,
                              {{tRtf, fijo("{\\rtf1 adi\\'f3s}")}},
                              std::nullopt,
                              MotivoIgnorado::vacio},
                    CasoCopia{"png",
                              "image/png",
                              [] { return pngPequeno(); },
                              {tPng},
                              std::nullopt,
                              {{tPng, [] { return pngPequeno(); }}},
                              std::nullopt,
                              std::pair{ClaseRecorte::imagen, std::vector{tPng}}},
                    CasoCopia{"tiff",
                              "image/tiff",
                              [] { return imagen(40, 30, "TIFF", false); },
                              {tTiff},
                              std::nullopt,
                              {{tTiff, [] { return imagen(40, 30, "TIFF", false); }}},
                              std::nullopt,
                              std::pair{ClaseRecorte::imagen, std::vector{tPng}}},
                    CasoCopia{"listaDeUris",
                              "text/uri-list",
                              fijo("file:///tmp/a%20b.txt\r\nfile:///tmp/%C3%B1\r\n"),
                              {tArchivo},
                              std::nullopt,
                              {{tArchivo, fijo("file:///tmp/a%20b.txt")}},
                              std::vector<fs::path>{"/tmp/a b.txt", "/tmp/\xc3\xb1"},
                              std::pair{ClaseRecorte::archivos, std::vector{tRutas}}},
                    CasoCopia{"archivosGnome",
                              "x-special/gnome-copied-files",
                              fijo("cut\nfile:///home/u/x\nfile:///home/u/y"),
                              {tArchivo},
                              std::nullopt,
                              {},
                              std::vector<fs::path>{"/home/u/x", "/home/u/y"},
                              std::pair{ClaseRecorte::archivos, std::vector{tRutas}}},
                    // Una lista de URL sin archivos no da rutas (y sin texto no hay recorte).
                    CasoCopia{"urisSinArchivos",
                              "text/uri-list",
                              fijo("https://ejemplo.org/\r\n"),
                              {tArchivo},
                              std::nullopt,
                              {},
                              std::nullopt,
                              MotivoIgnorado::vacio},
                    CasoCopia{"propio",
                              "application/x-rebisco-prueba",
                              fijo("\x01\x02\x03"),
                              {"application/x-rebisco-prueba"},
                              std::nullopt,
                              {{"application/x-rebisco-prueba", fijo("\x01\x02\x03")}},
                              std::nullopt,
                              MotivoIgnorado::vacio}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(PortapapelesX11, VariosDestinosDeUnDuenoSeLeenUnaVezCadaUno) {
    const Bytes png = pngPequeno();
    DuenoXcb dueno({{"UTF8_STRING", bytes("Hola, mundo")},
                    {"STRING", bytes("Hola, mundo")},
                    {"TEXT", bytes("Hola, mundo")},
                    {"text/plain", bytes("Hola, mundo")},
                    {"text/html", bytes("<p>Hola, <i>mundo</i></p>")},
                    {"text/rtf", bytes("{\\rtf1 Hola, {\\i mundo}}")},
                    {"application/rtf", bytes("{\\rtf1 Hola, {\\i mundo}}")},
                    {"image/png", png},
                    {"application/x-rebisco-prueba", bytes("x")},
                    {"SAVE_TARGETS", std::nullopt},
                    {"MULTIPLE", std::nullopt}});
    auto& p = pp();

    EXPECT_EQ(p.tipos(), (std::vector<std::string>{tTexto, tHtml, tRtf, tPng,
                                                   "application/x-rebisco-prueba"}));
    const auto lectura = instantanea(p);
    EXPECT_EQ(lectura.datos.at(tTexto), bytes("Hola, mundo"));
    EXPECT_EQ(lectura.datos.at(tPng), png);

    // TARGETS una sola vez (queda guardado para este cambio); del texto, solo el preferido.
    EXPECT_EQ(dueno.pedidos(), (std::vector<std::string>{"TARGETS", "UTF8_STRING", "text/rtf",
                                                         "text/html", "image/png"}));

    const auto r = Captura::interpretar(lectura, opciones());
    ASSERT_TRUE(std::holds_alternative<RecorteNuevo>(r));
    const auto& recorte = std::get<RecorteNuevo>(r);
    EXPECT_EQ(recorte.clase, ClaseRecorte::texto);
    EXPECT_EQ(tiposDe(recorte), (std::vector{tTexto, tRtf, tHtml}));
    EXPECT_EQ(recorte.representaciones[1].datos, bytes("{\\rtf1 Hola, {\\i mundo}}"));
    EXPECT_EQ(recorte.representaciones[2].datos, bytes("<p>Hola, <i>mundo</i></p>"));
}

struct CasoPreferencia {
    std::string nombre;
    std::vector<DuenoXcb::Oferta> ofertas;
    std::optional<std::string> texto;
    std::vector<std::string> pedidos;
};

class PreferenciaDeTexto : public ConPantallaYParametro<CasoPreferencia> {};

TEST_P(PreferenciaDeTexto, SePideElMejorDestinoYSeSigueSiLoRechaza) {
    const auto& c = GetParam();
    DuenoXcb dueno(c.ofertas);
    auto& p = plataforma->general();
    EXPECT_EQ(p.texto(), c.texto);
    EXPECT_EQ(dueno.pedidos(), c.pedidos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, PreferenciaDeTexto,
    testing::Values(
        CasoPreferencia{"utf8Primero",
                        {{"STRING", bytes("mal")},
                         {"text/plain", bytes("mal")},
                         {"text/plain;charset=utf-8", bytes("mal")},
                         {"UTF8_STRING", bytes("\xc3\xb1")}},
                        "\xc3\xb1",
                        {"TARGETS", "UTF8_STRING"}},
        CasoPreferencia{"mimeUtf8AntesQueString",
                        {{"STRING", bytes("mal")}, {"text/plain;charset=utf-8", bytes("bien")}},
                        "bien",
                        {"TARGETS", "text/plain;charset=utf-8"}},
        CasoPreferencia{"stringComoLatin1",
                        {{"TEXT", bytes("mal")}, {"STRING", bytes("a\xf1o")}},
                        "a\xc3\xb1o",
                        {"TARGETS", "STRING"}},
        CasoPreferencia{"rechazoPasaAlSiguiente",
                        {{"UTF8_STRING", std::nullopt}, {"text/plain", bytes("plano")}},
                        "plano",
                        {"TARGETS", "UTF8_STRING", "text/plain"}},
        CasoPreferencia{"todoRechazado",
                        {{"UTF8_STRING", std::nullopt}},
                        std::nullopt,
                        {"TARGETS", "UTF8_STRING"}},
        CasoPreferencia{"sinTexto", {{"image/png", bytes("x")}}, std::nullopt, {"TARGETS"}}),
    [](const auto& info) { return info.param.nombre; });

TEST_F(PortapapelesX11, LoConfidencialSeReconoceSinLeerNada) {
    DuenoXcb dueno({{"UTF8_STRING", bytes("contraseña")},
                    {"text/plain", bytes("contraseña")},
                    {"x-kde-passwordManagerHint", bytes("secret")}});
    auto& p = pp();

    const auto tipos = p.tipos();
    ASSERT_TRUE(tipos.has_value());
    EXPECT_EQ(*tipos, (std::vector<std::string>{tTexto, tOculto}));
    const std::set<std::string> conjunto(tipos->begin(), tipos->end());
    EXPECT_EQ(Captura::motivoParaNoLeer(conjunto, std::nullopt, opciones()),
              MotivoIgnorado::confidencial);
    // Ni el texto ni la propia marca se pidieron: solo la lista de destinos.
    EXPECT_EQ(p.datos(tOculto), std::nullopt);
    EXPECT_EQ(dueno.pedidos(), std::vector<std::string>{"TARGETS"});
}

// --- Lo que escribimos, leído por otro programa ---------------------------------------------

struct CasoEscrito {
    std::string destino;
    Bytes esperado;
};

TEST_F(PortapapelesX11, LasPiezasEscritasLasLeeXclipIntactas) {
    auto& p = pp();
    const std::string texto = "a\xc3\xb1o \xe2\x82\xac \xf0\x9f\x98\x80\nsegunda l\xc3\xadnea";
    const Bytes rtf = bytes("{\\rtf1\\ansi a\\'f1o}");
    const Bytes html = bytes("<meta charset=\"utf-8\"><b>a\xc3\xb1o</b>");
    const Bytes png = imagen(300, 200, "PNG", true);
    const Bytes propio = Bytes{0, 1, 2, 0xFF, 0xFE};
    const auto antes = p.contadorCambios();
    ASSERT_TRUE(p.escribirPiezas({{tTexto, bytes(texto)},
                                  {tRtf, rtf},
                                  {tHtml, html},
                                  {tPng, png},
                                  {"application/x-rebisco-prueba", propio}}));
    EXPECT_NE(p.contadorCambios(), antes) << "nuestra escritura también es un cambio";

    for (const auto& c : std::vector<CasoEscrito>{{"UTF8_STRING", bytes(texto)},
                                                  {"text/plain", bytes(texto)},
                                                  {"text/plain;charset=utf-8", bytes(texto)},
                                                  {"text/rtf", rtf},
                                                  {"application/rtf", rtf},
                                                  {"text/html", html},
                                                  {"image/png", png},
                                                  {"application/x-rebisco-prueba", propio}}) {
        EXPECT_EQ(leerConXclip(c.destino), c.esperado) << c.destino;
    }

    const auto lista = leerConXclip("TARGETS");
    ASSERT_TRUE(lista.has_value());
    const std::string destinos = cadena(*lista);
    for (const auto* d : {"UTF8_STRING\n", "text/plain\n", "text/rtf\n", "application/rtf\n",
                          "text/html\n", "image/png\n", "application/x-rebisco-prueba\n"})
        EXPECT_NE(destinos.find(d), std::string::npos) << d << " falta en:\n" << destinos;
    // Los bytes PNG van tal cual: Qt no ofrece conversiones a otros formatos de imagen.
    for (const auto* d : {"image/bmp", "image/jpeg", "application/x-qt-image", "image/tiff"})
        EXPECT_EQ(destinos.find(d), std::string::npos) << d << " sobra en:\n" << destinos;
}

// Como lo dejan los gestores de contraseñas: el texto y la pista de que es secreto, que
// este mismo proceso reconoce al mirar los tipos.
TEST_F(PortapapelesX11, LaMarcaDeSecretoSeEscribeComoLaDeLosGestoresDeContrasenas) {
    auto& p = pp();
    ASSERT_TRUE(p.escribirPiezas({{tTexto, bytes("contraseña")}, {tOculto, bytes("secret")}}));
    EXPECT_EQ(leerConXclip("x-kde-passwordManagerHint"), bytes("secret"));
    EXPECT_EQ(leerConXclip("UTF8_STRING"), bytes("contraseña"));
    EXPECT_EQ(p.tipos(), (std::vector<std::string>{tTexto, tOculto}));
}

TEST_F(PortapapelesX11, ElTextoEscritoLoLeeXclip) {
    auto& p = pp();
    const std::string texto = "s\xc3\xb3lo texto\tcon tabulador";
    ASSERT_TRUE(p.escribirTexto(texto));
    for (const auto* d : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"})
        EXPECT_EQ(leerConXclip(d), bytes(texto)) << d;
    EXPECT_TRUE(sinContenido(leerConXclip("text/html"))) << "no se escribió HTML";
}

TEST_F(PortapapelesX11, LosArchivosEscritosSonUrlsParaLosGestoresDeArchivos) {
    auto& p = pp();
    const std::vector<fs::path> rutas{"/tmp/una carpeta/\xc3\xb1"
                                      "and\xc3\xba.txt",
                                      "/tmp/x#y%z"};
    ASSERT_TRUE(p.escribirArchivos(rutas));
    EXPECT_EQ(leerConXclip("text/uri-list"),
              bytes("file:///tmp/una%20carpeta/%C3%B1and%C3%BA.txt\r\nfile:///tmp/x%23y%25z\r\n"));
    EXPECT_EQ(leerConXclip("x-special/gnome-copied-files"),
              bytes("copy\nfile:///tmp/una%20carpeta/%C3%B1and%C3%BA.txt\nfile:///tmp/x%23y%25z"));
    EXPECT_EQ(leerConXclip("UTF8_STRING"), bytes(rutas[0].string() + "\n" + rutas[1].string()));

    // Y este mismo proceso las lee de Qt, sin pedírselas a sí mismo por X.
    EXPECT_EQ(p.archivos(), rutas);
    EXPECT_EQ(p.tipos(), (std::vector<std::string>{tArchivo, tTexto}));
    EXPECT_FALSE(p.escribirArchivos({}));
}

TEST_F(PortapapelesX11, UnRecorteEscritoSeReleeIgualDesdeEsteProceso) {
    auto& p = pp();
    LecturaPortapapeles original{.tipos = {tTexto, tRtf, tHtml},
                                 .datos = {{tTexto, bytes("uno \xc3\xb1")},
                                           {tRtf, bytes("{\\rtf1 uno}")},
                                           {tHtml, bytes("<i>uno</i>")}}};
    const auto r = Captura::interpretar(original, opciones());
    ASSERT_TRUE(std::holds_alternative<RecorteNuevo>(r));
    const auto& recorte = std::get<RecorteNuevo>(r);

    std::vector<plataforma::Pieza> piezas;
    for (const auto& rep : recorte.representaciones)
        piezas.push_back({rep.tipo, rep.datos});
    ASSERT_TRUE(p.escribirPiezas(piezas));

    QElapsedTimer reloj;
    reloj.start();
    const auto releido = Captura::interpretar(instantanea(p), opciones());
    EXPECT_LT(segundos(reloj), 1.5) << "leer lo propio no debe esperar a nadie";
    ASSERT_TRUE(std::holds_alternative<RecorteNuevo>(releido));
    EXPECT_EQ(std::get<RecorteNuevo>(releido).representaciones, recorte.representaciones);
}

TEST_F(PortapapelesX11, PiezasQueNoSePuedenOfrecer) {
    auto& p = pp();
    ASSERT_TRUE(p.escribirTexto("lo de antes"));
    const auto antes = p.contadorCambios();
    EXPECT_FALSE(p.escribirPiezas({}));
    EXPECT_FALSE(p.escribirPiezas({{"TARGETS", bytes("x")}}));
    EXPECT_EQ(p.contadorCambios(), antes);
    EXPECT_EQ(p.texto(), "lo de antes");

    EXPECT_TRUE(p.aceptaTipo(tRtf));
    EXPECT_TRUE(p.aceptaTipo("com.ejemplo.cualquiera"));
    EXPECT_FALSE(p.aceptaTipo("TARGETS"));
    EXPECT_FALSE(p.aceptaTipo(""));
    EXPECT_EQ(p.comportamientoAcceso(), 2);
}

// --- Contador de cambios y vaciado ----------------------------------------------------------

TEST_F(PortapapelesX11, ElContadorSeMueveConCadaCopiaYCadaEscritura) {
    auto& p = pp();
    auto c0 = p.contadorCambios();
    const auto primera = copiarConXclip(p, "UTF8_STRING", bytes("uno"));
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_EQ(p.texto(), "uno");

    c0 = p.contadorCambios();
    const auto segunda = copiarConXclip(p, "UTF8_STRING", bytes("dos"));
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_EQ(p.texto(), "dos");

    // Nuestras escrituras cuentan en el acto y una sola vez: después no llega ningún aviso
    // atrasado que haría capturar lo que acabamos de escribir.
    const std::vector<std::pair<std::string, std::function<void()>>> escrituras{
        {"texto", [&] { ASSERT_TRUE(p.escribirTexto("tres")); }},
        {"piezas",
         [&] {
             ASSERT_TRUE(p.escribirPiezas({{tHtml, bytes("<b>4</b>")}}));
         }},
        {"archivos", [&] { ASSERT_TRUE(p.escribirArchivos({"/tmp/cinco"})); }},
        {"vaciar", [&] { p.vaciar(); }},
        {"vaciarYEscribir",
         [&] {
             p.vaciar();
             ASSERT_TRUE(p.escribirTexto("tras vaciar"));
         }},
    };
    for (const auto& [nombre, escribir] : escrituras) {
        c0 = p.contadorCambios();
        escribir();
        const auto despues = p.contadorCambios();
        EXPECT_NE(despues, c0) << nombre;
        ASSERT_TRUE(sincronizarConQt());
        EXPECT_EQ(p.contadorCambios(), despues) << nombre;
    }

    // Otro programa copia encima de lo nuestro: también se ve.
    c0 = p.contadorCambios();
    const auto tercera = copiarConXclip(p, "UTF8_STRING", bytes("seis"));
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_EQ(p.texto(), "seis");

    // Un cliente que toma la selección con xcb, sin toolkit.
    c0 = p.contadorCambios();
    {
        DuenoXcb dueno({{"UTF8_STRING", bytes("siete")}});
        EXPECT_NE(p.contadorCambios(), c0);
        EXPECT_EQ(p.texto(), "siete");
        c0 = p.contadorCambios();
    }
    // Y cuando se va sin dejar a nadie.
    EXPECT_NE(p.contadorCambios(), c0);
}

TEST_F(PortapapelesX11, VaciarDejaElPortapapelesSinContenido) {
    auto& p = pp();
    // Lo nuestro.
    ASSERT_TRUE(p.escribirTexto("propio"));
    auto c0 = p.contadorCambios();
    p.vaciar();
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_EQ(p.tipos(), std::nullopt);
    EXPECT_EQ(p.texto(), std::nullopt);
    EXPECT_TRUE(sinContenido(leerConXclip("UTF8_STRING")));

    // Lo de otro programa, que además no contesta: vaciar no le pregunta nada.
    c0 = p.contadorCambios();
    DuenoXcb mudo({{"UTF8_STRING", bytes("x")}}, DuenoXcb::Modo::mudo);
    EXPECT_NE(p.contadorCambios(), c0);
    QElapsedTimer reloj;
    reloj.start();
    c0 = p.contadorCambios();
    p.vaciar();
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_LT(segundos(reloj), 1.5);
    EXPECT_EQ(p.tipos(), std::nullopt);
    EXPECT_EQ(p.texto(), std::nullopt);

    // Vaciar y escribir seguidos, sin volver al bucle (lo que hace el pegador): la escritura
    // no debe perderse aunque Qt aún no haya visto el vaciado.
    DuenoXcb otro({{"UTF8_STRING", bytes("x")}}, DuenoXcb::Modo::mudo);
    p.vaciar();
    EXPECT_TRUE(p.escribirTexto("tras vaciar"));
    EXPECT_EQ(leerConXclip("UTF8_STRING"), bytes("tras vaciar"));
}

TEST_F(PortapapelesX11, UnDuenoQueSeVaNoDejaNada) {
    auto& p = pp();
    auto copia = copiarConXclip(p, "UTF8_STRING", bytes("efímero"));
    ASSERT_EQ(p.texto(), "ef\xc3\xadmero");
    const auto c0 = p.contadorCambios();
    copia->terminar();
    EXPECT_NE(p.contadorCambios(), c0);
    EXPECT_EQ(p.tipos(), std::nullopt);
    EXPECT_EQ(p.texto(), std::nullopt);
    EXPECT_EQ(p.archivos(), std::nullopt);
}

// --- Dueños lentos o callados ---------------------------------------------------------------

TEST_F(PortapapelesX11, UnDuenoMudoNoCongelaLaLectura) {
    auto& p = pp();
    {
        DuenoXcb mudo({{"UTF8_STRING", bytes("nunca")}}, DuenoXcb::Modo::mudo);

        for (int vez = 0; vez < 2; ++vez) {
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_EQ(p.tipos(), std::nullopt);
            const auto lectura = instantanea(p);
            const double total = segundos(reloj);
            EXPECT_TRUE(lectura.datos.empty());
            EXPECT_TRUE(lectura.rutas.empty());
            EXPECT_LT(total, 1.5) << "instantánea completa con un dueño mudo, vez " << vez;
            std::printf("[medida] instantánea con dueño mudo (vez %d): %.3f s\n", vez, total);
        }
    }
    // Vuelve a funcionar en cuanto hay un dueño de verdad.
    const auto copia = copiarConXclip(p, "UTF8_STRING", bytes("de nuevo"));
    EXPECT_EQ(p.tipos(), std::vector<std::string>{tTexto});
    EXPECT_EQ(p.texto(), "de nuevo");
}

TEST_F(PortapapelesX11, UnDuenoQueCallaTrasLaListaSoloHaceEsperarUnaVez) {
    auto& p = pp();
    DuenoXcb dueno({{"UTF8_STRING", bytes("a")},
                    {"text/html", bytes("<b>a</b>")},
                    {"image/png", pngPequeno()}},
                   DuenoXcb::Modo::soloDestinos);

    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(p.tipos(), (std::vector<std::string>{tTexto, tHtml, tPng}));
    const auto lectura = instantanea(p);
    EXPECT_LT(segundos(reloj), 1.5);
    EXPECT_TRUE(lectura.datos.empty());
    // Tras no contestar al texto, ya no se le pidió nada más para este contenido.
    EXPECT_EQ(dueno.pedidos(), (std::vector<std::string>{"TARGETS", "UTF8_STRING"}));
    // Los tipos siguen saliendo de la lista guardada.
    EXPECT_EQ(p.tipos(), (std::vector<std::string>{tTexto, tHtml, tPng}));
}

TEST_F(PortapapelesX11, UnaImagenQueTardaEnCodificarseSeEspera) {
    // Con holgura a los dos lados: el texto tarda seis veces su plazo; la imagen, la mitad
    // del suyo (y el doble del plazo del texto).
    auto& p = pp();
    const Bytes png = pngPequeno();
    {
        DuenoXcb lento({{"UTF8_STRING", bytes("r\xc3\xa1pido")}, {"image/png", png, {}, 500ms}});
        const auto lectura = instantanea(p);
        EXPECT_EQ(lectura.datos.at(tTexto), bytes("r\xc3\xa1pido"));
        ASSERT_TRUE(lectura.datos.contains(tPng));
        EXPECT_EQ(lectura.datos.at(tPng), png);
    }
    DuenoXcb textoLento({{"UTF8_STRING", bytes("tarde"), {}, 1500ms}, {"image/png", png}});
    QElapsedTimer reloj;
    reloj.start();
    const auto lectura = instantanea(p);
    EXPECT_LT(segundos(reloj), 1.5);
    EXPECT_TRUE(lectura.datos.empty());
    EXPECT_EQ(textoLento.pedidos(), (std::vector<std::string>{"TARGETS", "UTF8_STRING"}));
}

TEST_F(PortapapelesX11, TrozosIncrDeUnDuenoHechoAMano) {
    // Trozos desiguales (el último más corto) y un tipo declarado distinto del destino.
    auto& p = pp();
    Bytes html;
    for (int i = 0; i < 5000; ++i)
        html.push_back(static_cast<std::uint8_t>('a' + i % 26));
    DuenoXcb dueno({{"UTF8_STRING", bytes("a\xc3\xb1o"), "UTF8_STRING", 0ms, 3},
                    {"text/html", html, "text/html", 0ms, 7}});
    const auto incr = deX11(p).transferenciasIncrementales();
    EXPECT_EQ(p.texto(), "a\xc3\xb1o");
    EXPECT_EQ(p.datos(tHtml), html);
    EXPECT_EQ(deX11(p).transferenciasIncrementales(), incr + 2);
}

TEST_F(PortapapelesX11, UnDuenoQueGoteaNoPasaDelPresupuesto) {
    // Cada transferencia acaba en algo más de un segundo, dentro de su plazo; sin un tope por
    // contenido, texto, RTF, HTML e imagen sumarían más de cuatro.
    auto& p = pp();
    const auto goteo = [](std::string destino, std::string contenido) {
        return DuenoXcb::Oferta{std::move(destino), bytes(contenido), {}, 110ms, 10};
    };
    DuenoXcb dueno({goteo("UTF8_STRING", "0123456789"), goteo("text/rtf", "{\\rtf1 0123456}"),
                    goteo("text/html", "<b>01234567</b>"), goteo("image/png", "0123456789")});
    QElapsedTimer reloj;
    reloj.start();
    const auto lectura = instantanea(p);
    const double total = segundos(reloj);
    std::printf("[medida] instantánea con un dueño que gotea: %.3f s\n", total);
    EXPECT_LT(total, 3.5);
    EXPECT_EQ(lectura.datos.at(tTexto), bytes("0123456789"));
    const auto pedidos = dueno.pedidos();
    EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), "image/png"), 0);
}

// --- Imágenes grandes (INCR) y mediciones ---------------------------------------------------

TEST_F(PortapapelesX11, UnaImagenGrandeLlegaEnteraPorTrozos) {
    auto& p = pp();
    const Bytes png = imagen(1920, 1080, "PNG", true);
    ASSERT_GT(png.size(), std::size_t{2} << 20);
    const auto incrAntes = deX11(p).transferenciasIncrementales();
    const auto copia = copiarConXclip(p, "image/png", png);

    QElapsedTimer reloj;
    reloj.start();
    const auto lectura = instantanea(p);
    const double total = segundos(reloj);
    std::printf("[medida] instantánea PNG 1920x1080 de %zu bytes por xclip: %.3f s\n", png.size(),
                total);

    EXPECT_GT(deX11(p).transferenciasIncrementales(), incrAntes) << "xclip debía usar INCR";
    ASSERT_TRUE(lectura.datos.contains(tPng));
    EXPECT_EQ(lectura.datos.at(tPng), png);
    const auto r = Captura::interpretar(lectura, opciones());
    ASSERT_TRUE(std::holds_alternative<RecorteNuevo>(r));
    EXPECT_EQ(std::get<RecorteNuevo>(r).clase, ClaseRecorte::imagen);
    EXPECT_EQ(std::get<RecorteNuevo>(r).vista, "1920 \u00d7 1080");
}

TEST_F(PortapapelesX11, MedidaDeUnaInstantaneaDeTexto) {
    auto& p = pp();
    const auto copia =
        copiarConXclip(p, "UTF8_STRING", bytes("un texto corriente de una l\xc3\xadnea"));
    QElapsedTimer reloj;
    reloj.start();
    const auto lectura = instantanea(p);
    const double total = segundos(reloj);
    std::printf("[medida] instantánea de texto por xclip: %.4f s\n", total);
    EXPECT_EQ(lectura.datos.size(), 1u);
    EXPECT_LT(total, 1.5);
}

// --- Dueños que cambian a media lectura o que atacan ----------------------------------------

TEST_F(PortapapelesX11, UnSecretoQueLlegaMientrasSeMiranLosTiposNoSeLeeComoElAnterior) {
    auto& p = pp();
    // B espera con una contraseña; A, al pedirle sus tipos, deja que B tome la selección
    // antes de contestar.
    DuenoXcb b(
        {{"UTF8_STRING", bytes("secreto de B")}, {"x-kde-passwordManagerHint", bytes("secret")}},
        DuenoXcb::Modo::enEspera);
    DuenoXcb a({{"UTF8_STRING", bytes("texto de A")}}, DuenoXcb::Modo::atento, [&b] { b.tomar(); });

    p.contadorCambios(); // el cambio de A, como lo ve el vigilante
    const auto tiposDeA = p.tipos();
    const auto lectura = leerContenido(p);
    EXPECT_TRUE(lectura.datos.empty()) << "nada de este cambio viene de otro dueño";
    EXPECT_TRUE(lectura.rutas.empty());
    EXPECT_EQ(tiposDeA, std::nullopt) << "los tipos de A llegaron cuando ya era de B";
    EXPECT_EQ(b.pedidos(), std::vector<std::string>{}) << "a B no se le pidió nada aún";

    // El cambio de B, por su lado: se ve la pista de contraseña y no se lee nada.
    ASSERT_TRUE(esperarDueno([](xcb_window_t) { return true; }));
    p.contadorCambios();
    const auto tiposDeB = p.tipos();
    ASSERT_TRUE(tiposDeB.has_value());
    EXPECT_NE(std::find(tiposDeB->begin(), tiposDeB->end(), tOculto), tiposDeB->end());
    EXPECT_EQ(b.pedidos(), std::vector<std::string>{"TARGETS"});
}

namespace {

// dueno_hostil en otro proceso: al construirse ya es el dueño y Qt lo ha visto.
class DuenoHostil {
public:
    explicit DuenoHostil(const QStringList& argumentos) {
        const xcb_window_t antes = duenoActual();
        proceso.setStandardErrorFile(QProcess::nullDevice());
        proceso.start(DUENO_HOSTIL, argumentos);
        EXPECT_TRUE(proceso.waitForStarted(5000));
        EXPECT_TRUE(procesarHasta([&] { return proceso.canReadLine(); }, 30s))
            << "dueno_hostil no llegó a ser el dueño";
        EXPECT_TRUE(esperarDueno([&](xcb_window_t d) { return d != XCB_NONE && d != antes; }));
        ventana = duenoActual();
    }
    ~DuenoHostil() {
        const bool eraDueno = duenoActual() == ventana;
        proceso.kill();
        proceso.waitForFinished(5000);
        if (eraDueno) {
            EXPECT_TRUE(esperarDueno([&](xcb_window_t d) { return d != ventana; }));
        }
    }

private:
    QProcess proceso;
    xcb_window_t ventana = XCB_NONE;
};

// La memoria residente del proceso, en MiB.
double residenteMiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long paginas = 0, residentes = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2) residentes = 0;
        std::fclose(f);
    }
    return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

struct CasoHostil {
    const char* nombre;
    QStringList argumentos;
    int duenos; // cuántos, uno tras otro
};

} // namespace

class DuenoHostilX11 : public ConPantallaYParametro<CasoHostil> {};

TEST_P(DuenoHostilX11, NoCongelaNiEngordaYLaCopiaSiguienteSeLee) {
    const auto& caso = GetParam();
    auto& p = plataforma->general();
    const double antes = residenteMiB();
    double peor = 0;
    for (int vez = 0; vez < caso.duenos; ++vez) {
        QElapsedTimer reloj;
        {
            DuenoHostil hostil(caso.argumentos);
            p.contadorCambios();
            reloj.start();
            const auto lectura = instantanea(p);
            EXPECT_TRUE(lectura.datos.empty()) << "del dueño hostil no hay nada que guardar";
        }
        const qint64 conHostil = reloj.nsecsElapsed();
        // La copia normal siguiente, tal como la leería el vigilante.
        const std::string texto = "copia normal " + std::to_string(vez);
        const auto copia = copiarConXclip(p, "UTF8_STRING", bytes(texto));
        reloj.restart();
        const auto siguiente = instantanea(p);
        const double total = static_cast<double>(conHostil + reloj.nsecsElapsed()) / 1e9;
        peor = std::max(peor, total);
        ASSERT_EQ(siguiente.datos.count(tTexto), 1u) << "vez " << vez;
        EXPECT_EQ(siguiente.datos.at(tTexto), bytes(texto));
        EXPECT_LT(total, 1.0) << "el dueño hostil y la copia siguiente, vez " << vez;
    }
    const double despues = residenteMiB();
    std::printf("[medida] %s: peor lectura %.3f s, residente %.1f -> %.1f MiB\n", caso.nombre, peor,
                antes, despues);
    // Generoso: lo que se guarda son unos miles de nombres, no los 600 000 de los dueños.
    EXPECT_LE(deX11(p).atomosEnCache(), 50'000u);
#ifndef __SANITIZE_ADDRESS__
    // Con AddressSanitizer lo liberado queda en cuarentena: la residente no dice nada.
    EXPECT_LT(despues - antes, 64.0) << "MiB de más tras los dueños hostiles";
#endif
}

INSTANTIATE_TEST_SUITE_P(Tabla, DuenoHostilX11,
                         testing::Values(CasoHostil{"millonDeDestinos", {"destinos", "1000000"}, 1},
                                         CasoHostil{"nombresNuevos", {"nombres", "20000"}, 30},
                                         CasoHostil{"enteroPorTexto", {"entero"}, 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PortapapelesX11, LoQueFallaQuedaEnElRegistroSiSeEnciende) {
    auto& p = pp();
    static std::vector<std::string> mensajes;
    mensajes.clear();
    const auto anterior =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& contexto, const QString& m) {
            if (contexto.category && std::string_view(contexto.category) == "rebisco.x11")
                mensajes.push_back(m.toStdString());
        });
    const auto conMudo = [&] {
        DuenoXcb mudo({{"UTF8_STRING", bytes("nunca")}}, DuenoXcb::Modo::mudo);
        p.contadorCambios();
        instantanea(p);
    };
    conMudo();
    EXPECT_EQ(mensajes, std::vector<std::string>{}) << "callado si nadie lo enciende";

    QLoggingCategory::setFilterRules("rebisco.x11.info=true");
    conMudo();
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(std::any_of(mensajes.begin(), mensajes.end(), [](const std::string& m) {
        return m.find("no contestó a tiempo a TARGETS") != std::string::npos;
    })) << "el plazo vencido se ve en rebisco.x11";
}
