#!/usr/bin/python3
"""Builds Lumvane's icon font "icomoon" from glyphs of Font Awesome.

Usage: /usr/bin/python3 make_icon_font.py OUTPUT.ttf [--source FONT.ttf] [--list]

The screens draw their glyph buttons (back, right arrow, create, check, ...) with
characters of the private-use area in the font family "icomoon". This script
copies the outlines of Debian's Font Awesome (package fonts-font-awesome,
/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf) to those code
points and writes a TrueType font that the build compiles into the Qt resources
as :/fonts/icomoon.ttf.

Font Awesome is by Dave Gandy and licensed under the SIL Open Font License 1.1;
the generated font is a modified version of it and carries the same licence (the
OFL's reserved font name is not used: the result is named "icomoon").

Needs the `fontforge` Python module (Debian package python3-fontforge).

To add a glyph, add one row to ICONS below: our code point, the Font Awesome
glyph (its code point as an int, or its glyph name as a str) and what it means
on screen.
"""

import contextlib
import os
import sys

DEFAULT_SOURCE = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
FONT_NAME = "icomoon"

# code point in "icomoon" -> Font Awesome glyph (code point or glyph name) -> meaning
ICONS = [
    (0xE90A, 0xF106, "open arrow: a list or menu that is open (angle-up)"),
    (0xE90B, 0xF104, "back button of the navigation bar (angle-left)"),
    (0xE90C, 0xF107, "closed arrow: a list or menu that is collapsed (angle-down)"),
    (0xE90D, 0xF105, "right arrow at the end of a row that opens a screen (angle-right)"),
    (0xE91A, 0xF00C, "check mark of the selected row (check)"),
    (0xE91B, 0xF00D, "close / cancel (times)"),
    (0xE940, 0xF002, "search field of the text templates (search)"),
    (0xE94E, 0xF055, "create: the middle button of the tab bar (plus in a circle)"),
    (0xE957, 0xF057, "delete badge on a photo of a work (times-circle)"),
    (0xE994, 0xF060, "back of the work screens (arrow-left)"),
    (0xE909, 0xF070, "password hidden: tap to show it (eye-slash)"),
    (0xE911, 0xF023, "password field of the sign-in screens (lock)"),
    (0xE913, 0xF10B, "mobile-number field of the sign-in screens (mobile)"),
    (0xE972, 0xF06E, "password shown: tap to hide it (eye)"),
    (0xE991, 0xF0E0, "SMS-code field of the registration screen (envelope)"),
    (0xE9AD, 0xF008, "share mode: the slideshow page (film)"),
    (0xE9AE, 0xF03E, "share mode: the image-text page (picture-o)"),
    (0xE9B0, 0xF064, "completion button that publishes and shares a new work (share)"),
    (0xE9B6, 0xF1E0, "share: sends a page to a social platform (share-alt)"),
    (0xE916, 0xF0EB, "help of the order list: how an order goes (lightbulb-o)"),
    (0xE9BE, 0xF067, "add a new order, at the end of the order list (plus)"),
    (0xE965, 0xF0F6, "workbench: the order list (file-text-o)"),
    (0xE964, 0xF073, "workbench: the schedule (calendar)"),
    (0xE963, 0xF1B3, "workbench: the sets (cubes)"),
    (0xE983, 0xF0C0, "workbench: the customers (users)"),
    (0xE985, 0xF03E, "workbench: the works (picture-o)"),
    (0xE984, 0xF005, "workbench: the customers' evaluations (star)"),
    (0xE9BB, 0xF054, "after the real-name state on the workbench card: tap to verify (chevron-right)"),
    (0xE91C, 0xF1E0, "share of the WeChat binding screen (share-alt)"),
    (0xE9BF, 0xF04B, "play: resumes a paused slideshow (play)"),
    (0xE9AA, 0xF095, "call the customer of an order; the phone row of the customer's details (phone)"),
    (0xE94F, 0xF007, "name row of the customer's details (user)"),
    (0xE900, 0xF041, "location row of the customer's details (map-marker)"),
    (0xE9AC, 0xF015, "delivery-address row of the customer's details (home)"),
    (0xE931, 0xF06A, "warning before the cancel reason of a closed order; a refused real-name verification (exclamation-circle)"),
    (0xE954, 0xF141, "more actions of the work preview (ellipsis-h)"),
    (0xE959, 0xF023, "lock over the cover of a work that may not be shared (lock)"),
    (0xE90F, 0xF004, "favour button of the work preview (heart)"),
    (0xE999, 0xF004, "heart that floats up from a new favour (heart)"),
    (0xE99A, 0xF08A, "heart that floats up from a withdrawn favour (heart-o)"),
    (0xE6A9, 0xF017, "time of a trade in the wallet's trade list (clock-o)"),
    (0xE919, 0xF058, "a withdrawal applied for: the finish page's mark (check-circle)"),
    (0xE966, 0xF157, "Alipay row of the receiving accounts (cny)"),
    (0xE9BD, 0xF09D, "bank-card row of the receiving accounts (credit-card)"),
    (0xE917, 0xF030, "photo panel of the real-name verification (camera)"),
    (0xE95A, 0xF013, "batch settings of the schedule page (cog)"),
    (0xE927, 0xF095, "phone number of the customer's card (phone)"),
    (0xE63B, 0xF1D7, "WeChat name of the customer's card (weixin)"),
    (0xE673, 0xF041, "area of the customer's card (map-marker)"),
    (0xE928, 0xF041, "area under the name on a photographer's home page (map-marker)"),
    (0xE611, 0xF006, "a star not given in a review (star-o)"),
    (0xE612, 0xF005, "a star given in a review (star)"),
    (0xE910, 0xF08A, "likes of a photographer on the profile panel (heart-o)"),
    (0xE986, 0xF02E, "favourites of a photographer on the profile panel (bookmark)"),
    (0xE960, 0xF2C2, "real-name verification of a photographer's profile (id-card)"),
    (0xE961, 0xF18A, "Weibo name of a photographer's profile (weibo)"),
    (0xE962, 0xF1D7, "WeChat id of a photographer's profile (weixin)"),
    (0xE926, 0xF0C0, "fans of a photographer on the profile card (users)"),
    (0xE924, 0xF058, "V mark of a verified photographer on the profile card (check-circle)"),
    (0xE95B, 0xF02B, "category of a set in the set list (tag)"),
    (0xE9AF, 0xF044, "edit button of the set page (pencil-square-o)"),
    (0xE92B, 0xF017, "duration of a set on its page (clock-o)"),
    (0xE93D, 0xF03E, "originals of a set on its page (picture-o)"),
    (0xE941, 0xF0D0, "retouched photos of a set on its page (magic)"),
    (0xE944, 0xF06B, "hand-over of the photos of a set on its page (gift)"),
    (0xE93C, 0xF182, "clothing of a set on its page (female)"),
    (0xE93B, 0xF1FC, "makeup of a set on its page (paint-brush)"),
    (0xE62C, 0xF073, "shooting-date row of the order forms (calendar)"),
    (0xE96C, 0xF041, "shooting-place row of the order edit screen (map-marker)"),
    (0xE613, 0xF06B, "booked-set row of the order edit screen (gift)"),
    (0xE616, 0xF157, "price row of the order edit screen (cny)"),
    (0xE6BC, 0xF0D6, "deposit row of the order edit screen (money)"),
    (0xE9BA, 0xF00C, "check mark of the chosen payment state of a new order (check)"),

    (0xE98C, 0xF001, "background-music tool of the work form (music)"),
    (0xE98A, 0xF1DE, "play-settings tool of the work form (sliders)"),
    (0xE98B, 0xF03E, "modify-photos tool of the work form (picture-o)"),
    (0xE93E, 0xF030, "add-cover hint over an empty set cover (camera)"),
    (0xE987, 0xF030, "cover header of the profile editor: the covers can be changed (camera)"),
    (0xE908, 0xF157, "currency sign before the amount of a set's price or deposit (cny)"),
    (0xE9A3, 0xF0EB, "help of the set reminder editor (lightbulb-o)"),
]

# Width of the space glyph, as a fraction of the em: titles put a blank before a glyph.
SPACE_WIDTH_EM = 0.25


def fail(message):
    sys.stderr.write("make_icon_font.py: error: %s\n" % message)
    sys.exit(1)


def parse_args(argv):
    output = None
    source = DEFAULT_SOURCE
    list_only = False
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg in ("-h", "--help"):
            sys.stdout.write(__doc__)
            sys.exit(0)
        elif arg == "--list":
            list_only = True
        elif arg == "--source":
            if not args:
                fail("--source needs a path")
            source = args.pop(0)
        elif arg.startswith("--source="):
            source = arg.split("=", 1)[1]
        elif arg.startswith("-"):
            fail("unknown option %s (see --help)" % arg)
        elif output is None:
            output = arg
        else:
            fail("more than one output file given")
    if output is None and not list_only:
        fail("no output file given; usage: make_icon_font.py OUTPUT.ttf [--source FONT.ttf]")
    return output, source, list_only


def check_table():
    seen = set()
    for code, glyph, meaning in ICONS:
        if not (0xE000 <= code <= 0xF8FF):
            fail("U+%04X (%s) is not in the private-use area" % (code, meaning))
        if code in seen:
            fail("U+%04X appears twice in ICONS" % code)
        if not isinstance(glyph, (int, str)):
            fail("U+%04X: the source glyph must be a code point or a glyph name" % code)
        seen.add(code)


@contextlib.contextmanager
def quiet_stderr():
    """Silences fontforge's chatter on file descriptor 2 (its program root on import,
    warnings about Font Awesome's glyph names on open); errors still raise."""
    sys.stderr.flush()
    saved = os.dup(2)
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        os.dup2(devnull, 2)
        yield
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(devnull)


def source_selector(glyph):
    if isinstance(glyph, int):
        return ("unicode",), glyph
    return (), glyph


def describe(glyph):
    return "U+%04X" % glyph if isinstance(glyph, int) else repr(glyph)


def main(argv):
    output, source_path, list_only = parse_args(argv)
    check_table()
    if list_only:
        for code, glyph, meaning in ICONS:
            print("U+%04X  <- Font Awesome %-8s %s" % (code, describe(glyph), meaning))
        return 0

    if not os.path.isfile(source_path):
        fail("the source font %s does not exist; install Debian's package fonts-font-awesome "
             "(apt-get install fonts-font-awesome) or pass --source" % source_path)

    # A fixed time stamp in the 'head' table keeps the output the same from build to build.
    os.environ.setdefault("SOURCE_DATE_EPOCH", "1420070400")
    try:
        with quiet_stderr():
            import fontforge
    except ImportError:
        fail("the Python module 'fontforge' is missing; install Debian's package "
             "python3-fontforge (apt-get install python3-fontforge) and run this script "
             "with /usr/bin/python3")

    try:
        with quiet_stderr():
            src = fontforge.open(source_path)
    except EnvironmentError as error:
        fail("cannot open %s: %s" % (source_path, error))

    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = src.em
    font.ascent = src.ascent
    font.descent = src.descent
    font.fontname = FONT_NAME
    font.familyname = FONT_NAME
    font.fullname = FONT_NAME
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = ("Glyphs from Font Awesome by Dave Gandy, SIL Open Font License 1.1. "
                      "Modified and renamed for Lumvane.")
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "License",
                        "This Font Software is licensed under the SIL Open Font License, "
                        "Version 1.1.")
    font.appendSFNTName("English (US)", "License URL", "https://scripts.sil.org/OFL")
    for attr in ("os2_winascent", "os2_windescent", "os2_typoascent", "os2_typodescent",
                 "os2_typolinegap", "hhea_ascent", "hhea_descent", "hhea_linegap"):
        setattr(font, attr, getattr(src, attr))
    for attr in ("os2_winascent_add", "os2_windescent_add", "os2_typoascent_add",
                 "os2_typodescent_add", "hhea_ascent_add", "hhea_descent_add"):
        setattr(font, attr, getattr(src, attr))

    space = font.createChar(0x20, "space")
    space.width = int(round(src.em * SPACE_WIDTH_EM))

    for code, glyph, meaning in ICONS:
        flags, key = source_selector(glyph)
        try:
            src.selection.select(flags, key)
        except (ValueError, TypeError):
            fail("Font Awesome has no glyph %s (wanted for U+%04X, %s)"
                 % (describe(glyph), code, meaning))
        if sum(1 for _ in src.selection.byGlyphs) != 1 or not any(
                g.isWorthOutputting() for g in src.selection.byGlyphs):
            fail("Font Awesome has no glyph %s (wanted for U+%04X, %s)"
                 % (describe(glyph), code, meaning))
        src.copy()
        target = font.createChar(code, "uni%04X" % code)
        font.selection.select(("unicode",), code)
        font.paste()
        target.glyphname = "uni%04X" % code
        target.unicode = code
        if target.isWorthOutputting() is False or len(target.foreground) == 0:
            fail("copying %s to U+%04X produced an empty glyph" % (describe(glyph), code))

    out_dir = os.path.dirname(os.path.abspath(output))
    if not os.path.isdir(out_dir):
        os.makedirs(out_dir, exist_ok=True)
    # Write next to the target and rename, so that a failed run leaves no half-written font.
    partial = output + ".partial.ttf"
    try:
        font.generate(partial, flags=("opentype", "omit-instructions"))
        os.replace(partial, output)
    except EnvironmentError as error:
        if os.path.exists(partial):
            os.remove(partial)
        fail("cannot write %s: %s" % (output, error))
    finally:
        font.close()
        src.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
