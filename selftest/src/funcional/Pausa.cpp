// La pausa de la captura: lo copiado en pausa no entra, ni siquiera al reanudar.
#include "Modos.h"

#include "autoprueba/Autoprueba.h"
#include "funcional/Copias.h"

#include <rebisco/EstadoApp.h>

namespace rebisco::Funcional {

void pausa(Autoprueba& a) {
    const bool antes = a.estado.pausado();
    const auto ultimo = Copias::ultimoId(a);

    a.estado.ponerPausa(true);
    const auto enPausa = Copias::unico(QStringLiteral("copiado en pausa"));
    const bool copiado = Copias::copiar(a, enPausa);
    Copias::dejarVerCambio(a);
    const auto nuevosEnPausa = Copias::despuesDe(a, ultimo);
    a.comprobar(QStringLiteral("en pausa no captura"),
                copiado && a.estado.pausado() && nuevosEnPausa.empty(), [&] {
                    return QStringLiteral("copiado=%1 pausado=%2 recortes nuevos=%3")
                        .arg(copiado)
                        .arg(a.estado.pausado())
                        .arg(nuevosEnPausa.size());
                });

    // Copiado justo antes de reanudar: sigue en el portapapeles al reanudar.
    const auto alReanudar = Copias::unico(QStringLiteral("copiado justo antes de reanudar"));
    Copias::copiar(a, alReanudar);
    a.estado.ponerPausa(false);
    Copias::dejarVerCambio(a);
    // Lo que tras reanudar se copia se guarda; lo de la pausa se habría guardado antes.
    const auto despues = Copias::unico(QStringLiteral("copiado tras reanudar"));
    const bool vuelve = Copias::copiarYEsperar(a, despues);
    const bool sinLoDePausa = !Copias::buscar(a, enPausa) && !Copias::buscar(a, alReanudar);
    a.comprobar(QStringLiteral("al reanudar no recoge lo copiado en pausa"), vuelve && sinLoDePausa,
                [&] {
                    return QStringLiteral("en pausa guardado=%1 justo antes de reanudar "
                                          "guardado=%2 (lo copiado después guardado=%3)")
                        .arg(Copias::buscar(a, enPausa).has_value())
                        .arg(Copias::buscar(a, alReanudar).has_value())
                        .arg(vuelve);
                });
    a.comprobar(QStringLiteral("tras reanudar vuelve a capturar"), vuelve && !a.estado.pausado());

    a.estado.ponerPausa(antes);
}

} // namespace rebisco::Funcional
