#pragma once

#include <QString>

#include <optional>

namespace rebisco::Informe {

// Las líneas del informe, tal como las lee el guion que lanza la autoprueba.
QString ok(const QString& nombre);
// El detalle vacío no se escribe.
QString falla(const QString& nombre, const QString& detalle);
QString omitida(const QString& nombre, const QString& motivo);
QString medida(const QString& nombre, const QString& valor);
QString resultado(int fallas);

// Los valores de las medidas, con punto decimal sea cual sea el idioma.
QString megas(double megas);
QString milisegundos(double milisegundos);
QString segundos(double segundos);
QString siNo(bool valor);

// Un entero decimal con su signo opcional ("+12", "-3"); nada si sobra o falta algo.
std::optional<long long> entero(const QString& texto);
// Cuántas capturas hace la carga: las de REBISCO_CARGA, o 3000 sin ella o si no es un entero.
long long capturasDeCarga(const std::optional<QString>& valor);

} // namespace rebisco::Informe
