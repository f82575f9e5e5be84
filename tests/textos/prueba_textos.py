"""scripts/textos.py: lo que recoge de las fuentes y lo que --comprobar deja pasar."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
GUION = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "textos.py")
sys.path.insert(0, os.path.dirname(GUION))
import textos  # noqa: E402


class Recoger(unittest.TestCase):
    def test_textos_de_cada_forma_de_marcarlos(self):
        casos = [
            ('localizable("Hola " "mundo")', [("Localizable", "Hola mundo", False)]),
            ('localizable("Una línea\\n"\n    "y otra")', [("Localizable", "Una línea\ny otra", False)]),
            (r'localizable("tab\t \"c\" \\ \101")', [("Localizable", 'tab\t "c" \\ A', False)]),
            (r'localizable("\u00e1 \xc3\xa9")', [("Localizable", "á é", False)]),
            ('deMenu("Salir")', [("Menu", "Salir", False)]),
            ('localizable("%n recortes", n)', [("Localizable", "%n recortes", True)]),
            ('QT_TRANSLATE_NOOP("Menu", "Ajustes…")', [("Menu", "Ajustes…", False)]),
            ('QCoreApplication::translate("Otro", "x", nullptr, n)', [("Otro", "x", True)]),
            ('QCoreApplication::translate("Otro", "y")', [("Otro", "y", False)]),
            ('// localizable("no")\n/* deMenu("no")\n*/ x = 1;', []),
            ('auto s = "localizable(\\"no\\")"; char c = \'"\';', []),
            ('f(localizable("a"), deMenu("b"));', [("Localizable", "a", False), ("Menu", "b", False)]),
            ('localizable(R"(crudo\\n)")', [("Localizable", "crudo\\n", False)]),
            ('inline QString localizable(const char* texto) {}', []),
        ]
        for codigo, esperado in casos:
            with self.subTest(codigo=codigo):
                hallados = [m[:3] for m in textos.mensajes_de(codigo, "a.cpp")]
                self.assertEqual(hallados, esperado)

    def test_lo_que_no_se_puede_traducir_es_un_error(self):
        for codigo in ('localizable(variable)', 'setText(tr("Hola"))',
                       'localizable("a\\q")', 'localizable("sin cerrar)\n'):
            with self.subTest(codigo=codigo):
                with self.assertRaises(textos.Fallo):
                    textos.mensajes_de(codigo, "a.cpp")


class Comprobar(unittest.TestCase):
    def setUp(self):
        self.raiz = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.raiz, "app"))
        self.fuente('localizable("Hola"); localizable("Tecla %1"); localizable("%n días", n);')

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.raiz], check=True)

    def fuente(self, codigo):
        with open(os.path.join(self.raiz, "app", "a.cpp"), "w", encoding="utf-8") as f:
            f.write(codigo)

    def correr(self, *args):
        return subprocess.run([sys.executable, "-B", GUION, "--raiz", self.raiz, *args],
                              capture_output=True, text=True)

    def tabla(self):
        with open(os.path.join(self.raiz, textos.TABLA), encoding="utf-8") as f:
            return f.read()

    def traducir(self, cambios):
        texto = self.tabla()
        for viejo, nuevo in cambios:
            self.assertIn(viejo, texto)
            texto = texto.replace(viejo, nuevo, 1)
        with open(os.path.join(self.raiz, textos.TABLA), "w", encoding="utf-8") as f:
            f.write(texto)

    def traducida(self, tecla="Key %1"):
        """La tabla de cero, con todo traducido."""
        ruta = os.path.join(self.raiz, textos.TABLA)
        if os.path.exists(ruta):
            os.remove(ruta)
        self.correr()
        self.traducir([
            ('<source>Hola</source>\n        <translation type="unfinished"></translation>',
             '<source>Hola</source>\n        <translation>Hello</translation>'),
            ('<source>Tecla %1</source>\n        <translation type="unfinished"></translation>',
             f'<source>Tecla %1</source>\n        <translation>{tecla}</translation>'),
            ('<translation type="unfinished">\n            <numerusform></numerusform>\n'
             '            <numerusform></numerusform>',
             '<translation>\n            <numerusform>%n day</numerusform>\n'
             '            <numerusform>%n days</numerusform>'),
        ])

    def test_casos(self):
        casos = [
            ("todo traducido y al día", lambda: None, 0),
            ("un texto nuevo en el código", lambda: self.fuente(
                'localizable("Hola"); localizable("Tecla %1"); localizable("%n días", n); '
                'deMenu("Nuevo");'), 1),
            ("una traducción vacía", lambda: self.traducir([("Hello", "")]), 1),
            ("una traducción sin terminar", lambda: self.traducir(
                [("<translation>Hello", '<translation type="unfinished">Hello')]), 1),
            ("una forma de plural sin %n", lambda: self.traducir([("%n day<", "one day<")]), 1),
            ("una tabla escrita a mano sin ordenar", lambda: self.traducir(
                [("<TS version", "<!-- a mano -->\n<TS version")]), 1),
        ]
        for que, cambio, estado in casos:
            with self.subTest(que):
                self.fuente('localizable("Hola"); localizable("Tecla %1"); localizable("%n días", n);')
                self.traducida()
                cambio()
                resultado = self.correr("--comprobar")
                self.assertEqual(resultado.returncode, estado, resultado.stderr)

    def test_un_marcador_perdido_o_inventado(self):
        for tecla, estado in (("Key %1", 0), ("Key", 1), ("Key %1 %2", 1), ("%1 key", 0)):
            with self.subTest(tecla):
                self.traducida(tecla)
                self.assertEqual(self.correr("--comprobar").returncode, estado)

    def test_poner_al_dia_conserva_el_ingles_y_no_cambia_nada_la_segunda_vez(self):
        self.traducida()
        self.fuente('localizable("Hola"); localizable("Adiós");')
        self.correr()
        primera = self.tabla()
        self.correr()
        self.assertEqual(self.tabla(), primera)
        self.assertIn("<translation>Hello</translation>", primera)
        # Lo que ya no está queda como desaparecido, con su inglés, hasta podarlo.
        self.assertIn('<translation type="vanished">Key %1</translation>', primera)
        self.assertIn('<source>Adiós</source>\n        <translation type="unfinished">', primera)
        # Si vuelve al código, vuelve con su inglés.
        todos = 'localizable("Hola"); localizable("Tecla %1"); localizable("%n días", n);'
        self.fuente(todos + ' localizable("Adiós");')
        self.correr()
        self.assertIn("<translation>Key %1</translation>", self.tabla())
        self.assertIn("<numerusform>%n days</numerusform>", self.tabla())
        # --podar los quita del todo.
        self.fuente('localizable("Hola");')
        self.correr("--podar")
        self.assertNotIn("Tecla", self.tabla())
        self.assertNotIn("Adiós", self.tabla())


if __name__ == "__main__":
    unittest.main()
