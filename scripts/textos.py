#!/usr/bin/env python3
"""Los textos del programa y su tabla en inglés.

Recoge de las fuentes cada texto traducible (localizable("..."), deMenu("..."),
QT_TRANSLATE_NOOP("Contexto", "...") y QCoreApplication::translate("Contexto", "...")) y
pone al día recursos/traducciones/rebisco_en.ts: los textos nuevos entran sin traducir, los
que ya estaban conservan su inglés y los que ya no están en el código quedan como
desaparecidos (lrelease no los usa), para recuperar su traducción si vuelven.

  scripts/textos.py               pone al día la tabla
  scripts/textos.py --podar       además quita los desaparecidos
  scripts/textos.py --comprobar   no escribe nada; sale con 1 si la tabla no está al día,
                                  si falta algún inglés o si una traducción pierde un %1
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARPETAS = ("app", "interfaz", "programa", "plataforma", "selftest")
EXTENSIONES = (".cpp", ".h", ".hpp", ".cc")
TABLA = os.path.join("recursos", "traducciones", "rebisco_en.ts")
# Donde se definen los envoltorios: ahí sus argumentos no son textos.
DEFINICIONES = {os.path.join("app", "include", "rebisco", "Textos.h")}
# Envoltorio -> contexto fijo.
ENVOLTORIOS = {"localizable": "Localizable", "deMenu": "Menu"}

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
           "\\": "\\", "'": "'", '"': '"', "?": "?"}


class Fallo(Exception):
    pass


def decodificar(cuerpo, donde):
    """El contenido de un literal "..." de C++, con sus escapes, como texto UTF-8."""
    salida = bytearray()
    i = 0
    while i < len(cuerpo):
        c = cuerpo[i]
        if c != "\\":
            salida += c.encode("utf-8")
            i += 1
            continue
        i += 1
        e = cuerpo[i]
        if e in ESCAPES:
            salida += ESCAPES[e].encode("utf-8")
            i += 1
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", cuerpo[i:])
            salida.append(int(m.group(), 8) & 0xFF)
            i += len(m.group())
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", cuerpo[i + 1:])
            if not m:
                raise Fallo(f"{donde}: \\x sin cifras")
            salida.append(int(m.group(), 16) & 0xFF)
            i += 1 + len(m.group())
        elif e in "uU":
            largo = 4 if e == "u" else 8
            cifras = cuerpo[i + 1:i + 1 + largo]
            if not re.fullmatch(r"[0-9A-Fa-f]{%d}" % largo, cifras):
                raise Fallo(f"{donde}: \\{e} mal formado")
            salida += chr(int(cifras, 16)).encode("utf-8")
            i += 1 + largo
        else:
            raise Fallo(f"{donde}: escape desconocido \\{e}")
    try:
        return salida.decode("utf-8")
    except UnicodeDecodeError as error:
        raise Fallo(f"{donde}: el texto no es UTF-8 válido ({error})") from None


def fichas(codigo, nombre):
    """Las piezas del código: ('id', nombre), ('texto', valor), ('signo', c), sin comentarios.

    Cada pieza lleva su línea. Los literales de caracteres se saltan; los de cadena con
    prefijo (u8, u, U, L, R) valen como cadena, y los crudos R"(...)" se toman tal cual.
    """
    piezas = []
    i, linea, n = 0, 1, len(codigo)
    while i < n:
        c = codigo[i]
        if c == "\n":
            linea += 1
            i += 1
        elif c.isspace():
            i += 1
        elif codigo.startswith("//", i):
            fin = codigo.find("\n", i)
            i = n if fin < 0 else fin
        elif codigo.startswith("/*", i):
            fin = codigo.find("*/", i + 2)
            if fin < 0:
                raise Fallo(f"{nombre}:{linea}: comentario sin cerrar")
            linea += codigo.count("\n", i, fin)
            i = fin + 2
        elif c == "'":
            j = i + 1
            while j < n and codigo[j] != "'":
                j += 2 if codigo[j] == "\\" else 1
            i = j + 1
        elif c == '"' or (c.isalpha() and re.match(r'(u8|u|U|L)?R?"', codigo[i:i + 4])):
            prefijo = re.match(r'(u8|u|U|L)?(R)?"', codigo[i:]) if c != '"' else None
            crudo = bool(prefijo and prefijo.group(2))
            inicio = i + (len(prefijo.group()) if prefijo else 1)
            if crudo:
                delim = codigo[inicio:codigo.index("(", inicio)]
                cierre = ")" + delim + '"'
                fin = codigo.index(cierre, inicio)
                valor = codigo[codigo.index("(", inicio) + 1:fin]
                piezas.append(("texto", valor, linea))
                linea += codigo.count("\n", i, fin)
                i = fin + len(cierre)
                continue
            j = inicio
            while j < n and codigo[j] != '"':
                if codigo[j] == "\n":
                    raise Fallo(f"{nombre}:{linea}: cadena sin cerrar")
                j += 2 if codigo[j] == "\\" else 1
            piezas.append(("texto", decodificar(codigo[inicio:j], f"{nombre}:{linea}"), linea))
            i = j + 1
        elif c.isalpha() or c == "_":
            m = re.match(r"\w+", codigo[i:])
            piezas.append(("id", m.group(), linea))
            i += len(m.group())
        elif c.isdigit():
            m = re.match(r"[\w.']+", codigo[i:])
            i += len(m.group())
        elif codigo.startswith("::", i):
            piezas.append(("signo", "::", linea))
            i += 2
        else:
            piezas.append(("signo", c, linea))
            i += 1
    return piezas


def textos_seguidos(piezas, k):
    """Los literales adyacentes desde k, unidos; devuelve (texto o None, siguiente índice)."""
    partes = []
    while k < len(piezas) and piezas[k][0] == "texto":
        partes.append(piezas[k][1])
        k += 1
    return ("".join(partes) if partes else None), k


def es_signo(piezas, k, signo):
    return k < len(piezas) and piezas[k][0] == "signo" and piezas[k][1] == signo


def mensajes_de(codigo, nombre):
    """[(contexto, texto, con_cantidad, línea)] de un archivo fuente."""
    piezas = fichas(codigo, nombre)
    hallados = []
    for k, (tipo, valor, linea) in enumerate(piezas):
        if tipo != "id" or not es_signo(piezas, k + 1, "("):
            continue
        donde = f"{nombre}:{linea}"
        if valor in ENVOLTORIOS:
            if k > 0 and piezas[k - 1][0] == "id" and piezas[k - 1][1] == "QString":
                continue  # la definición del envoltorio
            texto, j = textos_seguidos(piezas, k + 2)
            if texto is None:
                if nombre in DEFINICIONES:
                    continue
                raise Fallo(f"{donde}: {valor}() con un texto que no es literal; "
                            "escríbelo entre comillas para que se pueda traducir")
            hallados.append((ENVOLTORIOS[valor], texto, es_signo(piezas, j, ","), linea))
        elif valor in ("translate", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_N_NOOP"):
            contexto, j = textos_seguidos(piezas, k + 2)
            if contexto is None:
                if nombre in DEFINICIONES or valor == "translate":
                    continue  # translate(contexto, texto) con variables: los envoltorios
                raise Fallo(f"{donde}: {valor}() sin contexto literal")
            if not es_signo(piezas, j, ","):
                continue
            texto, j = textos_seguidos(piezas, j + 1)
            if texto is None and nombre in DEFINICIONES:
                continue
            if texto is None:
                raise Fallo(f"{donde}: {valor}() con un texto que no es literal")
            # translate(contexto, texto, desambiguación, n): con n, en plural.
            cantidad = valor == "QT_TRANSLATE_N_NOOP"
            if valor == "translate" and es_signo(piezas, j, ","):
                j += 1
                while j < len(piezas) and not es_signo(piezas, j, ",") \
                        and not es_signo(piezas, j, ")"):
                    j += 1
                cantidad = es_signo(piezas, j, ",")
            hallados.append((contexto, texto, cantidad, linea))
        elif valor == "tr" and k > 0 and not es_signo(piezas, k - 1, "::") \
                and not es_signo(piezas, k - 1, "."):
            if piezas[k + 2][0] == "texto":
                raise Fallo(f"{donde}: tr() toma el contexto de la clase; usa localizable()")
    return hallados


def recoger(raiz):
    """{(contexto, texto): con_cantidad} de todas las fuentes del programa."""
    mensajes = {}
    for carpeta in CARPETAS:
        for base, dirs, archivos in os.walk(os.path.join(raiz, carpeta)):
            dirs.sort()
            for archivo in sorted(archivos):
                if not archivo.endswith(EXTENSIONES):
                    continue
                ruta = os.path.join(base, archivo)
                nombre = os.path.relpath(ruta, raiz)
                with open(ruta, encoding="utf-8") as f:
                    codigo = f.read()
                for contexto, texto, cantidad, linea in mensajes_de(codigo, nombre):
                    clave = (contexto, texto)
                    if mensajes.get(clave, cantidad) != cantidad:
                        raise Fallo(f"{nombre}:{linea}: «{texto}» se usa con y sin cantidad")
                    mensajes[clave] = cantidad
    return mensajes


class Mensaje:
    def __init__(self, contexto, texto, cantidad, traduccion=None, formas=None,
                 terminada=False, desaparecido=False):
        self.contexto, self.texto, self.cantidad = contexto, texto, cantidad
        self.traduccion = traduccion or ""
        self.formas = formas or []
        self.terminada = terminada
        self.desaparecido = desaparecido


def leer_tabla(ruta):
    """{(contexto, texto, con_cantidad): Mensaje} de un .ts; vacío si no existe."""
    if not os.path.exists(ruta):
        return {}
    tabla = {}
    for ctx in ET.parse(ruta).getroot().iter("context"):
        contexto = ctx.findtext("name")
        for m in ctx.iter("message"):
            cantidad = m.get("numerus") == "yes"
            t = m.find("translation")
            tipo = t.get("type") if t is not None else "unfinished"
            formas = [f.text or "" for f in t.iter("numerusform")] if t is not None else []
            tabla[(contexto, m.findtext("source"), cantidad)] = Mensaje(
                contexto, m.findtext("source"), cantidad,
                traduccion=(t.text or "") if t is not None and not cantidad else "",
                formas=formas,
                terminada=tipo in (None, "vanished", "obsolete"),
                desaparecido=tipo in ("vanished", "obsolete"))
    return tabla


def combinar(recogidos, anterior, podar):
    tabla = {}
    for (contexto, texto), cantidad in recogidos.items():
        viejo = anterior.get((contexto, texto, cantidad))
        m = Mensaje(contexto, texto, cantidad)
        if viejo:
            m.traduccion, m.formas = viejo.traduccion, viejo.formas
            m.terminada = viejo.terminada and (viejo.formas if cantidad else viejo.traduccion)
        tabla[(contexto, texto, cantidad)] = m
    if not podar:
        for clave, viejo in anterior.items():
            tiene = viejo.formas if viejo.cantidad else viejo.traduccion
            if clave not in tabla and tiene:
                viejo.desaparecido = True
                tabla[clave] = viejo
    return tabla


def xml(texto):
    return (texto.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def escribir_tabla(tabla):
    lineas = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
              '<TS version="2.1" language="en" sourcelanguage="es">']
    contextos = sorted({m.contexto for m in tabla.values()})
    for contexto in contextos:
        lineas += ["<context>", f"    <name>{xml(contexto)}</name>"]
        mensajes = sorted((m for m in tabla.values() if m.contexto == contexto),
                          key=lambda m: (m.texto, m.cantidad))
        for m in mensajes:
            lineas.append('    <message numerus="yes">' if m.cantidad else "    <message>")
            lineas.append(f"        <source>{xml(m.texto)}</source>")
            tipo = (' type="vanished"' if m.desaparecido
                    else "" if m.terminada else ' type="unfinished"')
            if m.cantidad:
                formas = m.formas or ["", ""]
                lineas.append(f"        <translation{tipo}>")
                lineas += [f"            <numerusform>{xml(f)}</numerusform>" for f in formas]
                lineas.append("        </translation>")
            else:
                lineas.append(f"        <translation{tipo}>{xml(m.traduccion)}</translation>")
            lineas.append("    </message>")
        lineas.append("</context>")
    lineas.append("</TS>")
    return "\n".join(lineas) + "\n"


def marcadores(texto):
    return sorted(set(re.findall(r"%L?(?:\d+|n)", texto)))


def problemas(tabla):
    """Lo que falta o está mal en una tabla ya al día con las fuentes."""
    vistos = []
    for m in sorted(tabla.values(), key=lambda m: (m.contexto, m.texto)):
        if m.desaparecido:
            continue
        nombre = f"{m.contexto}: «{m.texto}»"
        traducciones = m.formas if m.cantidad else [m.traduccion]
        if not m.terminada or not all(t.strip() for t in traducciones):
            vistos.append(f"sin inglés: {nombre}")
            continue
        for t in traducciones:
            # Un %1 que falta o sobra pierde o inventa un dato; en plural basta el %n.
            esperado = marcadores(m.texto)
            if m.cantidad and marcadores(t) != esperado:
                vistos.append(f"la forma «{t}» no lleva {' '.join(esperado)}: {nombre}")
            elif not m.cantidad and marcadores(t) != esperado:
                vistos.append(f"«{t}» no lleva los mismos {' '.join(esperado) or '%'}: {nombre}")
    return vistos


def main():
    partes = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    partes.add_argument("--comprobar", action="store_true",
                        help="no escribe: falla si la tabla no está al día o falta inglés")
    partes.add_argument("--podar", action="store_true",
                        help="quita de la tabla los textos que ya no están en el código")
    partes.add_argument("--raiz", default=RAIZ, help=argparse.SUPPRESS)
    args = partes.parse_args()

    ruta = os.path.join(args.raiz, TABLA)
    try:
        recogidos = recoger(args.raiz)
        anterior = leer_tabla(ruta)
    except (Fallo, ET.ParseError) as error:
        print(f"textos: {error}", file=sys.stderr)
        return 2
    tabla = combinar(recogidos, anterior, args.podar)
    nuevo = escribir_tabla(tabla)
    actual = open(ruta, encoding="utf-8").read() if os.path.exists(ruta) else None

    if args.comprobar:
        fallos = []
        if actual != nuevo:
            fallos.append(f"{TABLA} no está al día con el código: ejecuta scripts/textos.py")
        fallos += problemas(tabla)
        for f in fallos:
            print(f"textos: {f}", file=sys.stderr)
        if not fallos:
            print(f"textos: {len(recogidos)} textos, todos con su inglés")
        return 1 if fallos else 0

    if actual != nuevo:
        os.makedirs(os.path.dirname(ruta), exist_ok=True)
        with open(ruta, "w", encoding="utf-8", newline="\n") as f:
            f.write(nuevo)
    pendientes = problemas(tabla)
    for p in pendientes:
        print(f"textos: {p}")
    print(f"textos: {len(recogidos)} textos en {TABLA}; {len(pendientes)} por resolver")
    return 0


if __name__ == "__main__":
    sys.exit(main())
