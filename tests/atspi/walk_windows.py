#!/usr/bin/python3
"""Walks the running Quillmark through AT-SPI, as the Orca screen reader meets
it: the main window, then the print list and printer setup opened from its
menus. Fails on a window with the wrong role, a control a user works with no
name, or a status line with no text.

    walk_windows.py
"""
import subprocess
import sys
import time

import pyatspi

WORKED = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TREE, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_LINK,
}
problems = []


def app(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == name:
                return a
        time.sleep(0.2)
    sys.exit(f"atspi: no application {name!r} on the accessibility bus")


def walk(node, depth=0):
    yield node, depth
    if depth > 30:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def check_window(window, role, what):
    if window.getRole() != role:
        problems.append(f"{what}: the window's role is {window.getRoleName()}, not {pyatspi.Role(role)}")
    walked = 0
    for node, _ in walk(window):
        walked += 1
        r = node.getRole()
        if r in WORKED and showing(node) and not node.name.strip():
            problems.append(f"{what}: a {node.getRoleName()} with no name")
        if r == pyatspi.ROLE_TABLE_COLUMN_HEADER and not node.name.strip():
            problems.append(f"{what}: a column with no name")
    return walked


def status_lines(window):
    """The main window's status lines: each must say what it is and what it says now."""
    found = {}
    for node, _ in walk(window):
        for prefix in ("Hint", "Printer state", "Address book", "Envelope size"):
            if node.name.startswith(prefix + ":") or node.name == prefix:
                found[prefix] = node
    for prefix in ("Hint", "Printer state", "Address book", "Envelope size"):
        node = found.get(prefix)
        if node is None:
            problems.append(f"main window: no status line {prefix!r}")
            continue
        said = node.name[len(prefix) + 1:].strip()
        if prefix != "Hint" and (not said or not text_of(node).strip()):
            problems.append(f"main window: the status line {prefix!r} has no text (name {node.name!r})")


def find(window, role, name):
    for node, _ in walk(window):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle", "activate"):
            action.doAction(i)
            return
    action.doAction(0)


def window_named(application, title, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        for i in range(application.childCount):
            w = application.getChildAtIndex(i)
            if w is not None and w.name == title and showing(w):
                return w
        time.sleep(0.2)
    return None


def open_from_menu(application, main, item, title):
    node = find(main, pyatspi.ROLE_MENU_ITEM, item)
    if node is None:
        problems.append(f"main window: no menu item {item!r}")
        return None
    press(node)
    window = window_named(application, title)
    if window is None:
        problems.append(f"{item!r} opened no window titled {title!r}")
    return window


def close(window, button):
    node = find(window, pyatspi.ROLE_PUSH_BUTTON, button)
    if node is None:
        problems.append(f"{window.name}: no {button!r} button")
        return
    press(node)
    time.sleep(0.5)


def listen(event_type, wanted, action, seconds=15):
    """Runs the action and gathers the events of that type that `wanted`
    accepts (event -> text or None) until one came or the time is up."""
    from gi.repository import GLib
    heard = []

    def on_event(event):
        text = wanted(event)
        if text:
            heard.append(text)

    pyatspi.Registry.registerEventListener(on_event, event_type)
    try:
        action()
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while not heard and time.time() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.05)
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, event_type)
    return heard


def print_is_heard(application, main_window):
    """Types an addressee through AT-SPI, presses Print (the PDF printer is the
    only one here) and listens as Orca does: a notification that appears is
    spoken, so where the file went must appear as one."""
    field = find(main_window, pyatspi.ROLE_TEXT, "Addressee name")
    button = find(main_window, pyatspi.ROLE_PUSH_BUTTON, "Print")
    if field is None or button is None:
        problems.append("main window: no addressee name field or Print button")
        return

    def shown_notification(event):
        source = event.source
        if event.detail1 != 1 or source is None or source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return None
        return source.name

    def typed_and_printed():
        field.queryEditableText().setTextContents("Ann Lee")
        press(button)

    heard = listen("object:state-changed:showing", shown_notification, typed_and_printed)
    saved = [h for h in heard if h.startswith("Saved to")]
    if not saved:
        problems.append(f"a print to PDF was not announced as a notification 'Saved to ...' (heard {heard!r})")
    elif "Ann Lee".upper() not in saved[-1].upper():
        problems.append(f"the announcement does not name the file: {saved[-1]!r}")


def check_cells_are_heard(application, main_window):
    """The print list's check column as a screen reader meets it: each cell,
    checked or not, says it is a check box and whether it is checked; Space
    on the current row is heard as the cell's check changing."""
    window = open_from_menu(application, main_window, "Print List...", "Print List")
    if window is None:
        return
    table = None
    for node, _ in walk(window):
        if node.name == "Addressees" and node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
            table = node
    if table is None:
        roles = sorted({(n.getRoleName(), n.name) for n, _ in walk(window)})
        problems.append(f"print list: no table named 'Addressees' in {roles}")
        close(window, "Close")
        return
    cell = table.queryTable().getAccessibleAt(0, 0)
    if cell is None:
        problems.append("print list: no check cell in the first row")
        close(window, "Close")
        return
    # Qt 6.4's bridge tells no cell's checkability as a state (not even a
    # checked one's), so the cell says it in its description.
    if not cell.getState().contains(pyatspi.STATE_CHECKABLE) and cell.description != "check box, not checked":
        problems.append(f"print list: an unchecked cell does not say it can be checked ({cell.description!r})")

    def checked_change(event):
        return event.source.name if event.source is not None else None

    def press_space():
        # Space on the first row, as a keyboard user checks it: the window
        # given the keyboard (no window manager runs here), Tab from the find
        # field past the order list to the table, then Space (xdotool).
        found = subprocess.run(["xdotool", "search", "--name", "^Print List$"], capture_output=True, text=True,
                               timeout=10)
        for window_id in found.stdout.split():
            subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=False, timeout=10)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--delay", "150", "Tab", "Tab", "space"], check=False, timeout=10)

    heard = listen("object:state-changed:checked", checked_change, press_space, seconds=5)
    cell = table.queryTable().getAccessibleAt(0, 0)  # the view makes its cells anew on a change
    if not heard:
        counts = [n.name for n, _ in walk(window) if " of 1 " in n.name]
        problems.append("print list: Space on a row was not heard as its check changing "
                        f"(the cell now: {cell.description!r}, {counts})")
    elif not cell.getState().contains(pyatspi.STATE_CHECKED) or cell.description != "check box, checked":
        problems.append(f"print list: the cell Space checked does not say it is checked ({cell.description!r})")
    close(window, "Close")


def main():
    application = app("quillmark")
    main_window = None
    for i in range(application.childCount):
        w = application.getChildAtIndex(i)
        if w is not None and w.name.startswith("Quillmark"):
            main_window = w
    if main_window is None:
        sys.exit("atspi: the main window is not on the accessibility bus")
    walked = check_window(main_window, pyatspi.ROLE_FRAME, "main window")
    status_lines(main_window)

    for item, title, button in (("Print List...", "Print List", "Close"),
                                ("Printer Setup...", "Printer Setup - Save as PDF", "Cancel")):
        window = open_from_menu(application, main_window, item, title)
        if window is not None:
            walked += check_window(window, pyatspi.ROLE_DIALOG, title)
            close(window, button)

    print_is_heard(application, main_window)
    check_cells_are_heard(application, main_window)  # the print filed Ann Lee: one row

    if problems:
        print("\n".join("atspi: " + p for p in problems))
        sys.exit(1)
    print(f"atspi: {walked} objects walked in the main window, the print list and printer setup; "
          "every window has its role, every control its name, every status line its text, "
          "a print's \"Saved to\" was announced as a notification, and the print list's check cells "
          "say what they are and are heard when Space checks one")


if __name__ == "__main__":
    main()
