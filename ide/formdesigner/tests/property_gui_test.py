"""The property grid in the running mallowscript: a button drawn on a new form is
shown in the grid beside the canvas; its X, its text and a flag are edited there
by mouse and keys. The canvas shows the button at its new place, and the code
view (saved to a file) carries all three edits. The Parent row's button opens the
parent dialog, which moves the button into a container. The grid is found on the screen
by the expand box of its first section row."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from designer_gui_test import IDE, choose_kind, click, drag, find_canvas, scratch_folder, screen  # noqa: E402
from ports import reserve_port  # noqa: E402
from ide_driver import (check, focus, keys, read_file, report_failures, save_through_requester, settled, wait_for,  # noqa: E402
                        window_named, xdotool)

SECTION_GREY = bytes((238, 238, 238))


def find_grid():
    """The screen position of the property grid's top-left corner and its row
    height while a button is shown: the expand boxes of its section rows (rows
    0 and 7) are 11-pixel squares 4 pixels in from their row, on the section grey."""
    width, height, pixels = screen()
    edge = SECTION_GREY + bytes(3) * 11 + SECTION_GREY
    inside = SECTION_GREY + bytes(3) + bytes((255, 255, 255)) * 9 + bytes(3) + SECTION_GREY
    boxes = []
    for y in range(height - 1):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        at = row.find(edge)
        while at >= 0:
            below = pixels[(y + 1) * width * 3 + at:(y + 1) * width * 3 + at + len(inside)]
            if at % 3 == 0 and below == inside:
                boxes.append((at // 3 + 1 - 4, y - 4))
            at = row.find(edge, at + 1)
    if len(boxes) < 2 or (boxes[1][1] - boxes[0][1]) % 7:
        return None
    return (boxes[0][0], boxes[0][1], (boxes[1][1] - boxes[0][1]) // 7)


def pixel(x, y):
    width, _, pixels = screen()
    return tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def edit_row(grid, row, text):
    """Clicks the row's value cell, replaces its text and ends the edit with Return."""
    click(grid[0] + 230, grid[1] + row * grid[2] + grid[2] // 2)
    keys("Home", "shift+End")
    xdotool("type", "--delay", "40", text)
    keys("Return")
    time.sleep(0.5)


def main():
    folder = scratch_folder("property-gui-")
    user_home = os.path.join(folder, "home")
    os.makedirs(user_home)
    form = os.path.join(folder, "form.mwf")
    ide = IDE(user_home, reserve_port(), "/bin/true")

    keys("ctrl+alt+n")   # New Form
    canvas = settled(find_canvas)
    check(canvas, "New Form: no canvas with a title bar appeared")
    if not canvas:
        ide.quit()
        report_failures()
    at = lambda x, y: (canvas[0] + 10 + x, canvas[1] + 38 + y)
    choose_kind(canvas, "Button")
    drag(*at(20, 20), *at(140, 45))   # the new button is selected and shown
    grid = settled(find_grid)
    check(grid, "no property grid beside the canvas")
    if not grid:
        ide.quit()
        report_failures()
    face = pixel(*at(70, 32))
    background = pixel(*at(300, 32))
    check(face != background, f"the drawn button is not on the canvas ({face} everywhere)")

    edit_row(grid, 8, "200")          # X
    moved = wait_for(lambda: pixel(*at(260, 32)) == face and pixel(*at(70, 32)) == background, 10)
    check(moved, "the canvas does not show the button at its new X")
    edit_row(grid, 4, "Hello")        # Caption
    # The first flag, #TQ_Button_Right, below the Layout section folded away.
    click(grid[0] + 100, grid[1] + 7 * grid[2] + grid[2] // 2)
    click(grid[0] + 230, grid[1] + 9 * grid[2] + grid[2] // 2)
    click(grid[0] + 100, grid[1] + 7 * grid[2] + grid[2] // 2)

    ide.activate()
    keys("ctrl+alt+s")                # the code view
    check(wait_for(lambda: find_canvas() is None, 10), "the code view never replaced the canvas")
    time.sleep(0.5)
    keys("ctrl+s")
    check(save_through_requester(os.path.basename(form)), "Save: no file requester for the new form, or it stayed open")
    saved = wait_for(lambda: read_file(form), 10) or b""
    check(b'ButtonGadget(#TQ_Any, 200, 20, 120, 20, "Hello", #TQ_Button_Right)' in saved,
          f"the code view does not carry the three edits: {saved[:1500]!r}")

    # The Parent row's button: the parent dialog puts the button into a container.
    ide.activate()
    keys("ctrl+alt+s")
    check(wait_for(find_canvas, 10), "the design view did not come back")
    choose_kind(canvas, "Container")
    drag(*at(20, 100), *at(180, 200))
    click(*at(260, 30))               # the button again
    time.sleep(0.5)
    click(grid[0] + 230, grid[1] + 14 * grid[2] + grid[2] // 2)
    dialog = wait_for(lambda: window_named("^Set Parent For 'Button_0'"), 10)
    check(dialog, "the Parent row opened no parent dialog")
    if dialog and focus(dialog):
        keys("Down", "Return")        # the container, then OK
        check(wait_for(lambda: not window_named("^Set Parent For"), 10), "the parent dialog did not close on OK")
    ide.activate()
    keys("ctrl+s")
    inside = b'ContainerGadget(#TQ_Any, 20, 100, 160, 100)\n  Button_0 = ButtonGadget(#TQ_Any, 0, 0, 120, 20, "Hello"'
    reparented = wait_for(lambda: inside in read_file(form) and read_file(form), 10) or read_file(form)
    check(inside in reparented, f"the button did not go into the container: {reparented[:1500]!r}")
    ide.quit()
    report_failures()


main()
