#include "autoprueba/Informe.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace rebisco::Informe {

namespace {

const QString raya = QStringLiteral(" \u2014 ");

QString conFormato(const char* formato, double valor) {
    char texto[64];
    std::snprintf(texto, sizeof texto, formato, valor);
    return QString::fromUtf8(texto);
}

} // namespace

QString ok(const QString& nombre) {
    return QStringLiteral("OK     ") + nombre;
}

QString falla(const QString& nombre, const QString& detalle) {
    auto linea = QStringLiteral("FALLA  ") + nombre;
    if (!detalle.isEmpty()) linea += raya + detalle;
    return linea;
}

QString omitida(const QString& nombre, const QString& motivo) {
    return QStringLiteral("OMITIDA ") + nombre + raya + motivo;
}

QString medida(const QString& nombre, const QString& valor) {
    return QStringLiteral("MEDIDA ") + nombre + QStringLiteral(": ") + valor;
}

QString resultado(int fallas) {
    if (fallas == 0) return QStringLiteral("RESULTADO correcto");
    return QStringLiteral("RESULTADO %1 fallas").arg(fallas);
}

QString megas(double megas) {
    return conFormato("%.1f MB", megas);
}

QString milisegundos(double milisegundos) {
    return conFormato("%.1f ms", milisegundos);
}

QString segundos(double segundos) {
    return conFormato("%.2f s", segundos);
}

QString siNo(bool valor) {
    return valor ? QStringLiteral("sí") : QStringLiteral("no");
}

std::optional<long long> entero(const QString& texto) {
    std::string cifras = texto.toStdString();
    bool negativo = false;
    if (!cifras.empty() && (cifras.front() == '+' || cifras.front() == '-')) {
        negativo = cifras.front() == '-';
        cifras.erase(0, 1);
    }
    // Tras el signo solo cifras: from_chars aceptaría otro signo o dejaría restos.
    if (cifras.empty() || cifras.front() < '0' || cifras.front() > '9') return std::nullopt;
    long long valor = 0;
    const auto [fin, error] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), valor);
    if (error != std::errc() || fin != cifras.data() + cifras.size()) return std::nullopt;
    return negativo ? -valor : valor;
}

long long capturasDeCarga(const std::optional<QString>& valor) {
    if (!valor) return 3000;
    return entero(*valor).value_or(3000);
}

} // namespace rebisco::Informe
