<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>Localizable</name>
    <message>
        <source>%1 es un atajo de todas las apps. Elige otra combinación.</source>
        <translation>%1 is a shortcut in every app. Choose another combination.</translation>
    </message>
    <message numerus="yes">
        <source>%n recortes</source>
        <translation>
            <numerusform>%n clip</numerusform>
            <numerusform>%n clips</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n resultados</source>
        <translation>
            <numerusform>%n result</numerusform>
            <numerusform>%n results</numerusform>
        </translation>
    </message>
    <message>
        <source>1 recorte</source>
        <translation>1 clip</translation>
    </message>
    <message>
        <source>1 resultado</source>
        <translation>1 result</translation>
    </message>
    <message>
        <source>Abrir de todos modos</source>
        <translation>Open Anyway</translation>
    </message>
    <message>
        <source>Abrir rebisco al iniciar sesión</source>
        <translation>Open rebisco at login</translation>
    </message>
    <message>
        <source>Acerca de rebisco</source>
        <translation>About rebisco</translation>
    </message>
    <message>
        <source>Ahora no</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>Ajustes de rebisco</source>
        <translation>rebisco Settings</translation>
    </message>
    <message>
        <source>Ajustes…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Apps excluidas</source>
        <translation>Excluded apps</translation>
    </message>
    <message>
        <source>Atajo de teclado</source>
        <translation>Keyboard shortcut</translation>
    </message>
    <message>
        <source>Atajo para mostrar el historial</source>
        <translation>Shortcut to show the history</translation>
    </message>
    <message>
        <source>Añadir app…</source>
        <translation>Add App…</translation>
    </message>
    <message>
        <source>Aún no hay nada copiado</source>
        <translation>Nothing copied yet</translation>
    </message>
    <message>
        <source>Borrar después de</source>
        <translation>Delete after</translation>
    </message>
    <message>
        <source>Borrar el historial…</source>
        <translation>Clear History…</translation>
    </message>
    <message>
        <source>Borrar la búsqueda</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>Borrar los recortes que no se usan</source>
        <translation>Delete clips that go unused</translation>
    </message>
    <message>
        <source>Borrar todo</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Borrar y conservar los fijados</source>
        <translation>Clear All but Pinned</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Buscar en el historial</source>
        <translation>Search the history</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cerrar olvane</source>
        <translation>Quit olvane</translation>
    </message>
    <message>
        <source>Conservar los últimos</source>
        <translation>Keep the latest</translation>
    </message>
    <message>
        <source>Copiado al portapapeles</source>
        <translation>Copied to the clipboard</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Ctrl+%1</source>
        <translation>Ctrl+%1</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Ctrl+⌫</source>
        <translation>Ctrl+⌫</translation>
    </message>
    <message>
        <source>Cuánto se conserva</source>
        <translation>How much is kept</translation>
    </message>
    <message>
        <source>Denegado</source>
        <translation>Denied</translation>
    </message>
    <message>
        <source>Desde ahí no podrá abrirse al iniciar sesión: la carpeta puede desaparecer.

Sal, instálalo y ábrelo desde el menú de aplicaciones.</source>
        <translation>From there it cannot open at login: the folder may disappear.

Quit, install it and open it from the applications menu.</translation>
    </message>
    <message>
        <source>Disponible</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>El escritorio ya usa %1 para otra función. Elige otra combinación.</source>
        <translation>The desktop already uses %1 for something else. Choose another combination.</translation>
    </message>
    <message>
        <source>El escritorio ya usa %1 para otra función. Elige otro atajo en Ajustes.</source>
        <translation>The desktop already uses %1 for something else. Choose another shortcut in Settings.</translation>
    </message>
    <message>
        <source>El escritorio ya usa esa combinación para otra función. Elige otra.</source>
        <translation>The desktop already uses that combination for something else. Choose another.</translation>
    </message>
    <message>
        <source>El historial estaba dañado y se empezó uno nuevo. El anterior quedó guardado como «%1».</source>
        <translation>The history was damaged, so a new one was started. The old one was kept as “%1”.</translation>
    </message>
    <message>
        <source>El historial se guarda solo en este equipo, en %1, sin cifrado propio. rebisco no envía nada por la red.</source>
        <translation>The history stays on this computer only, in %1, with no encryption of its own. rebisco sends nothing over the network.</translation>
    </message>
    <message>
        <source>El sistema no deja a rebisco leer el portapapeles, así que no se guarda nada nuevo.</source>
        <translation>The system does not let rebisco read the clipboard, so nothing new is saved.</translation>
    </message>
    <message>
        <source>El sistema pide confirmar cada lectura del portapapeles, así que rebisco dejó de guardar. En Privacidad y seguridad, permite siempre el acceso de rebisco al portapapeles.</source>
        <translation>The system asks to confirm every clipboard read, so rebisco stopped saving. In Privacy &amp; Security, always allow rebisco to access the clipboard.</translation>
    </message>
    <message>
        <source>Eliminar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>En pausa</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>En uso</source>
        <translation>In use</translation>
    </message>
    <message>
        <source>Ensayo: al salir no queda nada guardado</source>
        <translation>Trial run: nothing is kept after quitting</translation>
    </message>
    <message>
        <source>Ese recorte ya no tiene contenido</source>
        <translation>That clip no longer has any content</translation>
    </message>
    <message>
        <source>Espacio</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Esta acción no se puede deshacer.</source>
        <translation>This action cannot be undone.</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Exclude</translation>
    </message>
    <message>
        <source>Fijar</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Fijar arriba</source>
        <translation>Pin to Top</translation>
    </message>
    <message>
        <source>Funciona en todas las apps y, mientras rebisco está abierto, tiene prioridad sobre los atajos de cada app. Si ya usas esta combinación para otra cosa, haz clic en ella y elige otra.</source>
        <translation>Works in every app and, while rebisco is open, takes priority over each app’s own shortcuts. If you already use this combination for something else, click it and choose another.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Grabando</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Guardar imágenes</source>
        <translation>Save images</translation>
    </message>
    <message>
        <source>Haz clic y pulsa la combinación nueva. Esc cancela.</source>
        <translation>Click, then press the new combination. Esc cancels.</translation>
    </message>
    <message>
        <source>Historial</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Historial del portapapeles</source>
        <translation>Clipboard History</translation>
    </message>
    <message>
        <source>Ignorar lo marcado como confidencial</source>
        <translation>Ignore content marked as confidential</translation>
    </message>
    <message>
        <source>Imagen</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Imagen de %1</source>
        <translation>%1 image</translation>
    </message>
    <message>
        <source>Incluye Ctrl, Alt o Súper: sin ellas, el atajo se dispararía al escribir.</source>
        <translation>Include Ctrl, Alt or Super: without them the shortcut would fire while you type.</translation>
    </message>
    <message>
        <source>Leer el portapapeles</source>
        <translation>Read the clipboard</translation>
    </message>
    <message>
        <source>Limitar el espacio en disco</source>
        <translation>Limit disk space</translation>
    </message>
    <message>
        <source>Limitar la cantidad de recortes</source>
        <translation>Limit the number of clips</translation>
    </message>
    <message>
        <source>Lo que copies aparecerá aquí.</source>
        <translation>What you copy will appear here.</translation>
    </message>
    <message>
        <source>Lo que copies aparecerá aquí. Abre este panel desde cualquier app con %1,
o elige otro atajo en Ajustes.</source>
        <translation>What you copy will appear here. Open this panel from any app with %1,
or choose another shortcut in Settings.</translation>
    </message>
    <message>
        <source>Lo que copies mientras una de estas apps está en primer plano no se guarda.</source>
        <translation>Anything you copy while one of these apps is in front is not saved.</translation>
    </message>
    <message>
        <source>Los gestores de contraseñas marcan lo que copian para que no quede en ningún historial.</source>
        <translation>Password managers mark what they copy so that it never ends up in any history.</translation>
    </message>
    <message>
        <source>Los recortes fijados no se borran solos.</source>
        <translation>Pinned clips are never deleted automatically.</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Mayús</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Mayús+↩</source>
        <translation>Shift+↩</translation>
    </message>
    <message>
        <source>Mostrar el historial</source>
        <translation>Show history</translation>
    </message>
    <message>
        <source>Ninguna</source>
        <translation>None</translation>
    </message>
    <message>
        <source>No disponible</source>
        <translation>Unavailable</translation>
    </message>
    <message>
        <source>No disponible en un ensayo: dejaría un rastro en el sistema.</source>
        <translation>Not available in a trial run: it would leave a trace on the system.</translation>
    </message>
    <message>
        <source>No se pudo abrir el historial: %1</source>
        <translation>Could not open the history: %1</translation>
    </message>
    <message>
        <source>No se pudo borrar el historial: %1</source>
        <translation>Could not clear the history: %1</translation>
    </message>
    <message>
        <source>No se pudo borrar el recorte: %1</source>
        <translation>Could not delete the clip: %1</translation>
    </message>
    <message>
        <source>No se pudo cambiar el inicio automático: %1.</source>
        <translation>Could not change the login start: %1.</translation>
    </message>
    <message>
        <source>No se pudo copiar: %1</source>
        <translation>Could not copy: %1</translation>
    </message>
    <message>
        <source>No se pudo guardar el recorte: %1</source>
        <translation>Could not save the clip: %1</translation>
    </message>
    <message>
        <source>No se pudo leer el historial: %1</source>
        <translation>Could not read the history: %1</translation>
    </message>
    <message>
        <source>Otra aplicación ya tiene el atajo %1. Elige otro en Ajustes.</source>
        <translation>Another application already holds the shortcut %1. Choose another in Settings.</translation>
    </message>
    <message>
        <source>Otra aplicación ya tiene esa combinación. Elige otra.</source>
        <translation>Another application already holds that combination. Choose another.</translation>
    </message>
    <message>
        <source>Para pegar directo en la app activa, rebisco necesita la extensión XTest del servidor gráfico. Mientras tanto, solo copia.</source>
        <translation>To paste straight into the active app, rebisco needs the display server&apos;s XTest extension. Until then, rebisco only copies.</translation>
    </message>
    <message>
        <source>Pausar la captura</source>
        <translation>Pause capture</translation>
    </message>
    <message>
        <source>Pegado</source>
        <translation>Pasting</translation>
    </message>
    <message>
        <source>Pegado con el teclado</source>
        <translation>Paste keystroke</translation>
    </message>
    <message>
        <source>Pegar</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Pegar en la app activa al elegir un recorte</source>
        <translation>Paste into the active app when you choose a clip</translation>
    </message>
    <message>
        <source>Pegar sin formato</source>
        <translation>Paste as Plain Text</translation>
    </message>
    <message>
        <source>Permisos del sistema</source>
        <translation>System permissions</translation>
    </message>
    <message>
        <source>Permitido siempre</source>
        <translation>Always allowed</translation>
    </message>
    <message>
        <source>Pregunta cada vez</source>
        <translation>Asks every time</translation>
    </message>
    <message>
        <source>Privacidad</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Pulsa el nuevo atajo…</source>
        <translation>Press the new shortcut…</translation>
    </message>
    <message>
        <source>Quitar</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Qué se guarda</source>
        <translation>What is saved</translation>
    </message>
    <message>
        <source>Revisa la ortografía o prueba con otra búsqueda.</source>
        <translation>Check the spelling or try another search.</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Se pedirá en la primera copia</source>
        <translation>Will be requested on the first copy</translation>
    </message>
    <message>
        <source>Sin formato</source>
        <translation>Plain text</translation>
    </message>
    <message>
        <source>Sin resultados para «%1»</source>
        <translation>No results for “%1”</translation>
    </message>
    <message>
        <source>Soltar</source>
        <translation>Unpin</translation>
    </message>
    <message>
        <source>Súper</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Tamaño máximo por recorte</source>
        <translation>Maximum size per clip</translation>
    </message>
    <message>
        <source>Tecla %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Usar como máximo</source>
        <translation>Use at most</translation>
    </message>
    <message>
        <source>Versión %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>ahora</source>
        <translation>now</translation>
    </message>
    <message>
        <source>días</source>
        <translation>days</translation>
    </message>
    <message>
        <source>olvane sigue abierta</source>
        <translation>olvane is still open</translation>
    </message>
    <message>
        <source>rebisco</source>
        <translation>rebisco</translation>
    </message>
    <message>
        <source>rebisco es la misma app con su nombre nuevo, y ya trajo tu historial y tus ajustes. Si las dos quedan abiertas, guardan cada copia dos veces y responden al mismo atajo.

Cierra olvane y, cuando quieras, desinstálala.</source>
        <translation>rebisco is the same app under its new name, and it has already brought over your history and settings. If both stay open, each copy is saved twice and both answer the same shortcut.

Quit olvane and, whenever you like, uninstall it.</translation>
    </message>
    <message>
        <source>rebisco pega con Mayús+Insert, que entienden casi todas las apps y los terminales. Con la opción apagada, o si no está disponible, rebisco deja el recorte en el portapapeles y lo pegas con Ctrl+V.</source>
        <translation>rebisco pastes with Shift+Insert, which almost every app and terminal understands. With the option off, or when it is unavailable, rebisco leaves the clip on the clipboard and you paste it with Ctrl+V.</translation>
    </message>
    <message>
        <source>rebisco se abrió desde una carpeta temporal</source>
        <translation>rebisco was opened from a temporary folder</translation>
    </message>
    <message>
        <source>rebisco, en pausa</source>
        <translation>rebisco, paused</translation>
    </message>
    <message>
        <source>recortes</source>
        <translation>clips</translation>
    </message>
    <message>
        <source>¿Borrar el historial?</source>
        <translation>Clear the history?</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Acerca de rebisco</source>
        <translation>About rebisco</translation>
    </message>
    <message>
        <source>Ajustes…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Mostrar el historial</source>
        <translation>Show History</translation>
    </message>
    <message>
        <source>Mostrar el historial  %1</source>
        <translation>Show History  %1</translation>
    </message>
    <message>
        <source>Pausar la captura</source>
        <translation>Pause Capture</translation>
    </message>
    <message>
        <source>Salir de rebisco</source>
        <translation>Quit rebisco</translation>
    </message>
</context>
</TS>
