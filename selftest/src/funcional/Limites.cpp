// Los límites del historial y de la captura: el tope de recortes, el tamaño máximo de uno y las
// imágenes apagadas.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "funcional/Copias.h"

#include <nucleo/Captura.h>
#include <rebisco/EstadoApp.h>

#include <QStringList>

#include <algorithm>

namespace rebisco::Funcional {

namespace {

namespace P = Preferencias;

QString vistas(const std::vector<nucleo::Recorte>& recortes) {
    QStringList lista;
    for (const auto& r : recortes)
        lista << QString::fromStdString(r.vista).left(40);
    return lista.join(QStringLiteral(" | "));
}

bool copiarImagen(Autoprueba& a, int semilla) {
    return Copias::copiarImagen(a, Autoprueba::png(64, 48, semilla));
}

} // namespace

void limites(Autoprueba& a) {
    auto& preferencias = a.estado.preferencias();

    {
        constexpr int tope = 3;
        preferencias.set(P::limitarCantidad, true);
        preferencias.set(P::maximoRecortes, tope);
        // El fijado es el más viejo de todos: sin su excepción, el tope se lo llevaría.
        const auto textoFijado = Copias::unico(QStringLiteral("fijado ante el tope"));
        if (Copias::copiarYEsperar(a, textoFijado))
            if (const auto fijado = Copias::buscar(a, textoFijado); fijado && !fijado->fijado)
                a.estado.alternarFijado(*fijado);
        const bool fijadoAntes = [&] {
            const auto r = Copias::buscar(a, textoFijado);
            return r && r->fijado;
        }();
        QStringList copiados;
        bool todosGuardados = true;
        for (int i = 1; i <= tope + 2; ++i) {
            copiados << Copias::unico(QStringLiteral("tope %1").arg(i));
            todosGuardados = Copias::copiarYEsperar(a, copiados.back()) && todosGuardados;
        }
        const auto lista = Copias::todos(a);
        std::vector<nucleo::Recorte> sueltos;
        std::copy_if(lista.begin(), lista.end(), std::back_inserter(sueltos),
                     [](const nucleo::Recorte& r) { return !r.fijado; });
        a.comprobar(QStringLiteral("el tope de recortes se respeta"),
                    todosGuardados && sueltos.size() == tope, [&] {
                        return QStringLiteral("sin fijar=%1 esperado=%2 (todos guardados=%3)")
                            .arg(sueltos.size())
                            .arg(tope)
                            .arg(todosGuardados);
                    });
        const auto fijado = Copias::buscar(a, textoFijado);
        a.comprobar(QStringLiteral("el fijado sobrevive al tope"),
                    fijadoAntes && fijado && fijado->fijado, [&] {
                        return QStringLiteral("se fijó=%1 sigue=%2")
                            .arg(fijadoAntes)
                            .arg(fijado.has_value());
                    });
        QStringList quedan;
        for (const auto& r : sueltos)
            quedan << QString::fromStdString(r.vista);
        const QStringList esperados{copiados[tope + 1], copiados[tope], copiados[tope - 1]};
        a.comprobar(QStringLiteral("quedan los más recientes"), quedan == esperados, [&] {
            return QStringLiteral("quedan: %1; esperados: %2")
                .arg(quedan.join(QStringLiteral(" | ")), esperados.join(QStringLiteral(" | ")));
        });
        if (fijado && fijado->fijado) a.estado.alternarFijado(*fijado);
        preferencias.removeObject(P::maximoRecortes);
        preferencias.removeObject(P::limitarCantidad);
    }

    {
        // Un texto de 1,5 MB con un máximo de 1 MB. Para saber que no se guardó, el vigilante ha
        // de haberlo visto: luego se copia otro, y lo que hubiera entrado antes estaría ya.
        preferencias.set(P::megasMaximos, 1);
        const auto ultimo = Copias::ultimoId(a);
        const auto grande = Copias::unico(QStringLiteral("grande"));
        Copias::copiar(a, grande + u' ' + QString(1'500'000, u'x'));
        Copias::dejarVerCambio(a);
        const auto centinela = Copias::unico(QStringLiteral("centinela del tamaño"));
        const bool centinelaGuardado = Copias::copiarYEsperar(a, centinela);
        const auto nuevos = Copias::despuesDe(a, ultimo);
        const bool ignorado = centinelaGuardado && nuevos.size() == 1 &&
                              nuevos.front().vista == centinela.toStdString();
        // El mismo tamaño bajo un máximo de 2 MB sí entra: lo que decide es el máximo.
        preferencias.set(P::megasMaximos, 2);
        const auto permitido = Copias::unico(QStringLiteral("grande permitido"));
        Copias::copiar(a, permitido + u' ' + QString(1'500'000, u'y'));
        const bool guardado =
            a.hasta(20, [&] { return Copias::empiezaPor(a, permitido).has_value(); });
        preferencias.removeObject(P::megasMaximos);
        a.comprobar(QStringLiteral("lo que supera el tamaño máximo se ignora"),
                    ignorado && guardado, [&] {
                        return QStringLiteral("con 1 MB: nuevos=[%1] (centinela guardado=%2); "
                                              "con 2 MB guardado=%3")
                            .arg(vistas(nuevos))
                            .arg(centinelaGuardado)
                            .arg(guardado);
                    });
    }

    {
        preferencias.set(P::guardarImagenes, false);
        const auto ultimo = Copias::ultimoId(a);
        const bool copiada = copiarImagen(a, 7);
        Copias::dejarVerCambio(a);
        const auto centinela = Copias::unico(QStringLiteral("centinela de las imágenes"));
        const bool centinelaGuardado = Copias::copiarYEsperar(a, centinela);
        const auto nuevos = Copias::despuesDe(a, ultimo);
        const bool sinImagen = copiada && centinelaGuardado && nuevos.size() == 1 &&
                               nuevos.front().vista == centinela.toStdString();
        // Encendidas otra vez, una imagen igual de hecha sí se guarda.
        preferencias.removeObject(P::guardarImagenes);
        const auto antesDeEncender = Copias::ultimoId(a);
        copiarImagen(a, 11);
        const bool conImagen = a.hasta(10, [&] {
            const auto recientes = Copias::despuesDe(a, antesDeEncender);
            return std::any_of(recientes.begin(), recientes.end(), [](const nucleo::Recorte& r) {
                return r.clase == nucleo::ClaseRecorte::imagen;
            });
        });
        a.comprobar(QStringLiteral("con las imágenes apagadas no se guardan"),
                    sinImagen && conImagen, [&] {
                        return QStringLiteral("apagadas: copiada=%1 nuevos=[%2] (centinela "
                                              "guardado=%3); encendidas guardada=%4")
                            .arg(copiada)
                            .arg(vistas(nuevos))
                            .arg(centinelaGuardado)
                            .arg(conImagen);
                    });
    }
}

} // namespace rebisco::Funcional
