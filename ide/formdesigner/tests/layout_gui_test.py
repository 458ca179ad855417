"""The designer's layout gadgets and scrolling in the running mallowscript: a
splitter made by choosing its two gadgets in the splitter dialog (which refuses
an empty choice) and drawing it; a scroll area whose inside scrolls by dragging
its bar; and the canvas scroll bar that comes once the form is taller than the
canvas, so that the wheel scrolls. Every check reads the saved file or pixels."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from designer_gui_test import IDE, choose_kind, click, drag, find_canvas, scratch_folder, screen  # noqa: E402
from ports import reserve_port  # noqa: E402
from ide_driver import check, keys, read_file, report_failures, save_through_requester, wait_for, window_named, xdotool  # noqa: E402


def pixel(x, y):
    width, _, pixels = screen()
    return tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


def save_as(ide, form):
    ide.activate()
    keys("ctrl+s")
    check(save_through_requester(os.path.basename(form)), "Save: no file requester for the new form, or it stayed open")


def make_splitter(ide, canvas, at):
    """Splitter in the chooser; OK refused while nothing is chosen; the two
    buttons chosen, one in each list, and the splitter drawn."""
    choose_kind(canvas, "Spin")
    keys("Down")   # the entry after Spin
    dialog = wait_for(lambda: window_named("^Create Splitter$"), 10)
    check(dialog, "choosing Splitter opened no splitter dialog")
    if not dialog:
        return
    time.sleep(1)
    xdotool("windowactivate", "--sync", dialog)
    keys("Return")   # OK with no gadget chosen
    box = wait_for(lambda: window_named("^Mallowscript$"), 10)
    check(box, "OK without two gadgets gave no message")
    if box:
        xdotool("windowactivate", "--sync", box)
        keys("Return")
        wait_for(lambda: not window_named("^Mallowscript$"), 10)
    check(window_named("^Create Splitter$"), "the refused OK closed the splitter dialog")
    xdotool("windowactivate", "--sync", dialog)
    # Each list's search picks a button; Tab closes the search, a second Tab goes on.
    xdotool("type", "--delay", "60", "Button_0")
    time.sleep(0.3)
    keys("Tab", "Tab")
    xdotool("type", "--delay", "60", "Button_1")
    time.sleep(0.3)
    keys("Tab", "Return")
    check(wait_for(lambda: not window_named("^Create Splitter$"), 10), "OK with two buttons did not close the dialog")
    ide.activate()
    drag(*at(160, 20), *at(360, 200))


def main():
    folder = scratch_folder("layout-gui-")
    user_home = os.path.join(folder, "home")
    os.makedirs(user_home)
    form = os.path.join(folder, "form.mwf")
    ide = IDE(user_home, reserve_port(), "/bin/true")

    keys("ctrl+alt+n")   # New Form
    canvas = wait_for(find_canvas, 20)
    check(canvas, "New Form: no canvas with a title bar appeared")
    if not canvas:
        ide.quit()
        report_failures()
    at = lambda x, y: (canvas[0] + 10 + x, canvas[1] + 38 + y)

    # The canvas is higher than the 600 x 400 form: the wheel scrolls nothing.
    xdotool("mousemove", *map(str, at(200, 300)))
    xdotool("click", "5")
    time.sleep(0.5)
    check(find_canvas() == canvas, "the wheel scrolled a form that fits the canvas")

    choose_kind(canvas, "Button")
    drag(*at(20, 20), *at(140, 45))
    drag(*at(20, 70), *at(140, 95))
    make_splitter(ide, canvas, at)
    drag(*at(20, 120), *at(120, 145))   # the tool is back at Button

    # A scroll area with a button inside; its bar dragged 30 pixels to the right
    # scrolls 30 / 182 * (400 - 200 + 100) = 49 pixels.
    choose_kind(canvas, "ScrollArea")
    drag(*at(20, 230), *at(220, 380))
    choose_kind(canvas, "Button")
    drag(*at(60, 260), *at(120, 280))
    face = pixel(*at(100, 270))
    inside = pixel(*at(40, 270))
    check(face != inside, f"the button in the scroll area is not drawn ({face})")
    drag(*at(60, 370), *at(90, 370))
    check(wait_for(lambda: pixel(*at(40, 270)) == face and pixel(*at(100, 270)) == inside, 10),
          "dragging the scroll area's bar did not scroll the button 49 pixels to the left")

    save_as(ide, form)
    saved = wait_for(lambda: read_file(form), 10) or b""
    check(b"SplitterGadget(#TQ_Any, 160, 20, 200, 180, Button_0, Button_1)" in saved,
          f"the drawn splitter is not in the file: {saved[:2500]!r}")
    check(b"Button_2 = ButtonGadget(#TQ_Any, 20, 120, 100, 20" in saved, "after the splitter the tool did not draw a button")
    check(b"ScrollAreaGadget(#TQ_Any, 20, 230, 200, 150, 400, 350" in saved, "the scroll area is not in the file")

    # A lower main window leaves the canvas lower than the form: the vertical
    # bar comes, and one wheel step scrolls 10 pixels.
    xdotool("windowsize", "--sync", ide.window, "1180", "600")
    time.sleep(1)
    ide.activate()
    top = wait_for(find_canvas, 10)
    xdotool("mousemove", *map(str, at(200, 100)))
    xdotool("click", "5")
    scrolled = top and wait_for(lambda: find_canvas() == (top[0], top[1] - 10), 10)
    check(scrolled, f"the wheel did not scroll the form by 10 pixels in the lower canvas: {find_canvas()} from {top}")
    ide.quit()
    report_failures()


if __name__ == "__main__":
    main()
