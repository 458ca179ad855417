# The standby loop spoken black-box: start lines, commands, a compile that
# fails and one that succeeds, option reset between compiles, REDIRECT, the
# list answers, and the ends of the conversation.
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from mwtest import check, expect_equal, home_with_residents, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

STARTING = "STARTING\t3.10\tMallowscript 3.10 (Linux - x64)"


def test_start_and_end():
    s = Standby()
    expect_equal([s.read(), s.read()], [STARTING, "READY"], "start lines")
    s.send("WAYLAND", "x")
    s.send("")
    s.send("HELPDIRECTORY", "NoSuchCommand")
    expect_equal(s.read(), "UNKNOWN", "help directory")
    s.send("INTERFACE", "Nothing")
    expect_equal(s.read(), "OUTPUT\tCOMPLETE", "unknown interface")
    s.send("IMPORTLIST")
    expect_equal([s.read(), s.read()], ["0", "OUTPUT\tCOMPLETE"], "empty list")
    expect_equal(s.end(), 0, "status after END")
    s = Standby()
    s.read_until("READY")
    s.process.stdin.close()
    expect_equal(s.process.wait(10), 0, "status at end of input")


def test_compile_without_source_then_success():
    with scratch() as d:
        s = Standby()
        s.read_until("READY")
        s.send("COMPILE", "PROGRESS")
        expect_equal(s.compile_answer(),
                     ["ERROR\tSYNTAX\t-1", "MESSAGE\tFile not found ().", "OUTPUT\tCOMPLETE"],
                     "compile without source")
        source = write(d, "prog.mw", "; only a comment\n")
        s.send("SOURCE", source)
        s.send("TARGET", os.path.join(d, "page.html"))
        s.send("COMPILE", "PROGRESS", "WARNINGS")
        expect_equal(s.compile_answer(), ["PROGRESS\tLINES\t1", "SUCCESS"], "compile")
        check(os.path.exists(os.path.join(d, "page.html")), "page written")
        # TARGET is forgotten after a COMPILE: the default name is used next.
        s.send("SOURCE", source)
        s.send("COMPILE")
        expect_equal(s.compile_answer(), ["SUCCESS"], "second compile")
        check(os.path.exists(os.path.join(d, "mallowscript.html")), "default page name")
        expect_equal(s.end(), 0, "status")


def test_compile_answers_after_warnings():
    """Warning blocks come before the SUCCESS or the error block that ends the answer."""
    warning = ["WARNING\t1", "MESSAGE\tw", "OUTPUT\tCOMPLETE"]
    rows = [('CompilerWarning "w"\n', warning + ["SUCCESS"]),
            ('CompilerWarning "w"\nCompilerWarning "v"\n',
             warning + ["WARNING\t2", "MESSAGE\tv", "OUTPUT\tCOMPLETE", "SUCCESS"]),
            ('CompilerWarning "w"\nfoo bar\n', warning + ["ERROR\tSYNTAX\t2", "MESSAGE\tSyntax error.", "OUTPUT\tCOMPLETE"])]
    with scratch() as d:
        s = Standby()
        s.read_until("READY")
        for source, expected in rows:
            s.send("SOURCE", write(d, "w.mw", source))
            s.send("COMPILE", "WARNINGS")
            expect_equal(s.compile_answer(), expected, repr(source))
        expect_equal(s.end(), 0, "status")


def test_progress_lines_every_thousand_lines():
    with scratch() as d:
        source = write(d, "long.mw", "x = 1\n" * 2500)
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", source)
        s.send("COMPILE", "PROGRESS")
        expect_equal(s.compile_answer(), ["PROGRESS\tLINES\t1000", "PROGRESS\tLINES\t2000",
                                          "PROGRESS\tLINES\t2500", "SUCCESS"], "progress")
        expect_equal(s.end(), 0, "status")


def test_error_block_and_long_lines():
    with scratch() as d:
        s = Standby()
        s.read_until("READY")
        deep = os.path.join(d, *(["x" * 200] * 4))   # a command line holds at most 1,022 characters
        os.makedirs(deep)
        source = write(deep, "bad.mw", "; fine\n\nfoo bar\n")
        s.send("SOURCE", source)
        s.send("COMPILE")
        expect_equal(s.compile_answer(),
                     ["ERROR\tSYNTAX\t3", "MESSAGE\tSyntax error.", "OUTPUT\tCOMPLETE"],
                     "error block for a long source path")
        expect_equal(s.end(), 0, "status")


def test_longer_lines_come_in_pieces_in_bounded_memory():
    s = Standby()
    s.read_until("READY")
    # The second piece of this line is a command of its own.
    s.send("x" * 1022 + "HELPDIRECTORY", "NoSuchCommand")
    expect_equal(s.read(), "UNKNOWN", "second piece answered")
    s.send("y" * 1022)   # exactly one buffer: one line, no piece left over
    s.send("HELPDIRECTORY", "NoSuchCommand")
    expect_equal(s.read(), "UNKNOWN", "next command")
    chunk = "z" * (1 << 20)
    for _ in range(100):
        s.process.stdin.write(chunk)
    s.send("")
    s.send("HELPDIRECTORY", "NoSuchCommand")
    expect_equal(s.read(), "UNKNOWN", "after a 100 MB line")
    peak_kb = int(re.search(r"VmHWM:\s+(\d+)", open(f"/proc/{s.process.pid}/status").read()).group(1))
    check(peak_kb < 50000, f"peak memory {peak_kb} kB")
    expect_equal(s.end(), 0, "status")


def test_redirect_exchange():
    with scratch() as d:
        real = write(d, "real.mw", "; real\n")
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", os.path.join(d, "shown.mw"))
        s.send("TARGET", os.path.join(d, "out.html"))
        s.send("COMPILE", "REDIRECT")
        expect_equal(s.read(), "REDIRECT\tMAINFILE\t" + os.path.join(d, "shown.mw"), "question")
        s.send(real)
        expect_equal(s.read(), "SUCCESS", "redirected compile")
        expect_equal(s.end(), 0, "status")


def test_unwritable_output_is_an_error():
    with scratch() as d:
        source = write(d, "a.mw", "")
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", source)
        s.send("TARGET", os.path.join(d, "no", "such", "page.html"))
        s.send("COMPILE")
        lines = s.compile_answer()
        expect_equal(lines[0], "ERROR\tSYNTAX\t-1", "error block")
        check(lines[1].startswith("MESSAGE\tOutput file write failed ("), lines[1])
        expect_equal(s.end(), 0, "status")


def test_output_onto_the_user_file_of_a_copy_is_refused():
    with scratch() as d:
        user = write(d, "user.mw", "x = 1\n")
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", write(d, "copy.mw", "x = 1\n"))
        s.send("SOURCEALIAS", user)
        s.send("TARGET", user)
        s.send("COMPILE")
        expect_equal(s.compile_answer(), ["ERROR\tSYNTAX\t-1", f"MESSAGE\tThe output file would overwrite a source "
                                          f"file ({user}).", "OUTPUT\tCOMPLETE"], "answer")
        expect_equal(open(user).read(), "x = 1\n", "user file kept")
        expect_equal(s.end(), 0, "status")


def test_missing_subsystem_ends_start():
    s = Standby(["-s", "nosuchsubsystem"])
    expect_equal([s.read(), s.read(), s.read()], [STARTING, "ERROR\tSUBSYSTEM\tnosuchsubsystem", None],
                 "start-up failure")
    expect_equal(s.process.wait(10), 1, "status")


def test_missing_installation_start_error():
    env = {k: v for k, v in os.environ.items() if k != "MALLOWSCRIPT_HOME"}
    s = Standby(env=env)
    expect_equal(s.read(), STARTING, "starting line")
    check(s.read().startswith("ERROR\tThe 'MALLOWSCRIPT_HOME' env variable"), "error line")
    expect_equal(s.read(), None, "nothing after the error")
    expect_equal(s.process.wait(10), 1, "status")


def test_no_field_holds_a_tab_or_line_break():
    """Names that would break a line are refused; messages and listed texts become one field each."""
    with scratch() as d:
        write(d, "own.mw", '#Lines$ = "a" + Chr(10) + "b" + Chr(13) + "c\td"\n')
        expect_equal(run(["own.mw", "-r", "own.res", "-q"], cwd=d), (0, ""), "writing the resident")
        home = home_with_residents(d, os.path.join(d, "own.res"))
        s = Standby(env=dict(os.environ, MALLOWSCRIPT_HOME=home))
        s.read_until("READY")
        main = write(d, "main\rname.mw", "x = 1\n")
        s.send("SOURCE", main)
        s.send("COMPILE", "REDIRECT")
        expect_equal(s.compile_answer()[1:],
                     [f"MESSAGE\tA file name can't hold a tab or a line break: {d}/main name.mw.", "OUTPUT\tCOMPLETE"],
                     "a carriage return in the source name, refused before any REDIRECT")
        write(d, "a\tb.mwi", "x = 1\n")
        includes = write(d, "includes.mw", '\n\nIncludeFile "a\tb.mwi"\n')
        s.send("SOURCE", includes)
        s.send("COMPILE", "PROGRESS", "REDIRECT")
        expect_equal(s.read(), "REDIRECT\tMAINFILE\t" + includes, "the main file asked for")
        s.send(includes)
        answer = s.compile_answer()
        check(not any(line.startswith(("REDIRECT\tINCLUDEFILE", "PROGRESS\tINCLUDES")) for line in answer), answer)
        expect_equal(answer[-3:], ["ERROR\tSYNTAX\t3", f"MESSAGE\tA file name can't hold a tab or a line break: {d}/a b.mwi.",
                                   "OUTPUT\tCOMPLETE"], "a tab in an include's name")
        s.send("SOURCE", write(d, "stop.mw", 'CompilerError "a\tb\tc"\n'))
        s.send("COMPILE")
        expect_equal(s.compile_answer(), ["ERROR\tSYNTAX\t1", "MESSAGE\ta b c", "OUTPUT\tCOMPLETE"], "message")
        s.send("CONSTANTLIST")
        rows = s.read_until("OUTPUT\tCOMPLETE")
        check("2\tLines$\ta\\nb\\rc\\td" in rows, rows)
        expect_equal(s.end(), 0, "status")


if __name__ == "__main__":
    run_tests(globals())
