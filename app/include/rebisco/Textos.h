#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdint>

namespace rebisco {

// Los textos del programa están en español y son las claves de traducción: la tabla
// "Localizable" es la de casi todos, "Menu" la del menú.
inline QString localizable(const char* texto) {
    return QCoreApplication::translate("Localizable", texto);
}

// Una cantidad: el %n del texto es n, y cada idioma elige su forma de plural.
inline QString localizable(const char* texto, std::int64_t n) {
    auto traducido =
        QCoreApplication::translate("Localizable", texto, nullptr, static_cast<int>(n));
    // Sin ninguna tabla puesta, Qt deja el %n tal cual.
    return traducido.replace(QStringLiteral("%n"), QString::number(n));
}

inline QString deMenu(const char* texto) {
    return QCoreApplication::translate("Menu", texto);
}

} // namespace rebisco
