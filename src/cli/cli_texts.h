// SPDX-License-Identifier: MIT
#pragma once

// The command line's own texts, in one place.
namespace quillon::cli_texts {

// Holds the help and error wording of the subcommands as constants, with no logic of its own. Help
// texts go to the CLI11 parser and may span several lines. Error texts go to PrintError, which
// adds the "quillon: " prefix, the subject and the line end, so they carry none of these. Some
// entries are fragments that the caller joins with a name, a number or a bracket, so their leading
// spaces and open endings matter.
inline constexpr const char* kProgramDescription = "Quillon: screen capture and picture touch-up";
// The order promised here, -j before QUILLON_THREADS before the usable CPUs, is the one RunConvert
// follows by asking for the default job count only when its jobs option is 0.
inline constexpr const char* kProgramFooter =
    "F (formats): jpg | png | png8 | bmp | bmp8 | bmp4 | gif\n"
    "KEY: Section/Value as in the profile, e.g. Settings/Shadow=1, Resize/Type=3, "
    "Settings/DGamma=1.8\n"
    "QUILLON_THREADS=N: the threads of every subcommand and the window (default: the CPUs the "
    "process may use); -j of process and convert wins over it";

inline constexpr const char* kConvertDescription =
    "Convert a picture file (bmp, jpg, png, gif, tif, pcx) to any export format";
inline constexpr const char* kProcessDescription =
    "Run the capture pipeline on picture files with the saved settings, then any preset, "
    "filter preset and --set, and export each result (the profile is never written)";
inline constexpr const char* kPresetsDescription = "List, show, add or delete presets (presets.lib)";
inline constexpr const char* kTextDescription =
    "Read the English and Chinese text in a picture: its lines, or its words with their boxes";
inline constexpr const char* kFiltersDescription = "List or show image-filter presets (filters.lib)";

inline constexpr const char* kHistoryDescription =
    "List, show, export, pin or clear the kept captures (the capture history)";
// PrintError puts the number asked for in front, as in "quillon: 7: no capture of that number…".
inline constexpr const char* kNoSuchCapture =
    "no capture of that number in the history (see quillon history list)";
inline constexpr const char* kPinDescription =
    "Pin a picture on the screen, above every window (in the running program when there is "
    "one; else until its last pin is closed)";
// Shown when the services carry no pinPicture function.
inline constexpr const char* kNoPinning = "pictures cannot be pinned in this build";

inline constexpr const char* kSetHelp = "Set one setting, SECTION/VALUE=X (repeatable)";
inline constexpr const char* kFileHelp = "The library file to use instead of the program's own";

// Errors: each is one line after "quillon: ".
// After a line of bad usage.
inline constexpr const char* kSeeHelp = "用法见 quillon --help";
// Followed by the subcommands there are and ")".
inline constexpr const char* kUnknownSubcommand = "没有这个子命令 (可用的子命令: ";
inline constexpr const char* kUnknownSetting =
    "unknown setting (use Section/Value as in the profile, e.g. Settings/Shadow=1)";
inline constexpr const char* kNotAnAssignment = "expected SECTION/VALUE=X";
// Used when --format is absent and the output name settles no format, which is why it points to
// the option.
inline constexpr const char* kFormatFromName =
    "cannot tell the format from the file name; use --format";
// Left open at the end: what was searched has to follow.
inline constexpr const char* kNoSuchPreset = "no preset of that name in";
inline constexpr const char* kLibraryDamagedRefused =
    "the library file is damaged; it is left unchanged (repair or remove it first)";
inline constexpr const char* kOneOutputFile = "-o names one file: give one input, or use --outdir";
// A stream is used up by its first reader, so a second "-" would find nothing left.
inline constexpr const char* kStandardInputOnce = "standard input (-) can be read only once";
// Standard input has no file name from which an output name could be derived.
inline constexpr const char* kStandardInputNeedsOutput =
    "a picture from standard input (-) needs -o FILE (or -o - for standard output)";
// Refused because the later result would replace the earlier one.
inline constexpr const char* kSameOutput = "two inputs would be written to the same file";
inline constexpr const char* kOutputIsInput = "the output would overwrite its input";
inline constexpr const char* kAccentSyntax = "expected NAME@X,Y";
inline constexpr const char* kNoSuchAccent = "no such accent";
// One text for captions, text annotations and steps, since all three need the text rasterizer,
// which the services may lack.
inline constexpr const char* kNoTextRasterizer =
    "captions, texts and steps cannot be drawn in this build";
// The line breaks and two-space indents are part of the layout shown by --help. The ranges repeat
// those in the error texts below, so a changed limit has to be changed in both places.
inline constexpr const char* kAnnotateHelp =
    "Draw an annotation on the finished picture (repeatable), in finished-picture pixels:\n"
    "  rect X,Y,W,H | ellipse X,Y,W,H | line X1,Y1,X2,Y2 | arrow X1,Y1,X2,Y2 |\n"
    "  pen X1,Y1,X2,Y2,... | highlight X1,Y1,X2,Y2,... | text X,Y \"words\" | step X,Y |\n"
    "  redact X,Y,W,H [pixelate]\n"
    "  then any of color=#RRGGBB width=N (1..64); text: size=N font=NAME bold italic;\n"
    "  redact: seed=N (fixes the pixelation's noise, which is otherwise random)";
inline constexpr const char* kAnnotateUnclosedQuote =
    "a text in double quotes has no closing quote";
inline constexpr const char* kAnnotateKinds =
    "expected rect, ellipse, line, arrow, pen, highlight, text, step or redact";
// A fragment for the middle of a message, with no spaces of its own, unlike the next one, which
// starts with a space so it can be appended directly.
inline constexpr const char* kAnnotateWants = "wants";
inline constexpr const char* kAnnotatePositiveSize = " with W and H above 0";
inline constexpr const char* kAnnotateWords = "text wants its words in double quotes after X,Y";
inline constexpr const char* kAnnotateColour = "expected color=#RRGGBB";
inline constexpr const char* kAnnotateWidth = "expected width=N with N from 1 to 64";
inline constexpr const char* kAnnotateSize = "expected size=N with N from 1 to 1000 (pixels)";
// The upper limit is 2^32 - 1, the largest value of an unsigned 32-bit number.
inline constexpr const char* kAnnotateSeed = "expected seed=N with N from 0 to 4294967295";
inline constexpr const char* kAnnotateOptions = "not an option of";
// Starts with a space because it is a tail for another message.
inline constexpr const char* kAnnotateSeeHelp = " (see quillon process --help)";
inline constexpr const char* kRedactTextHelp =
    "Hide sensitive text read in the finished picture under solid redactions: all, or a comma "
    "list of email, ip, url (with a user and password), key (keys, tokens, passwords), card, "
    "phone";
inline constexpr const char* kRedactMatchHelp =
    "Hide the text read that matches this regular expression (ECMAScript; repeatable)";
// Repeats the kinds listed in kRedactTextHelp; a kind added to one belongs in the other.
inline constexpr const char* kRedactKinds =
    "not a kind of text to hide (use all, or a comma list of email, ip, url, key, card, phone)";
inline constexpr const char* kRedactBadPattern = "not a regular expression";
inline constexpr const char* kRedactEmptyPattern = "the expression is empty";
// Goes before a count and kHiddenPieces after it: with 3 the line reads "hid 3 pieces of text".
inline constexpr const char* kHiddenPrefix = "hid ";
inline constexpr const char* kHiddenPieces = " pieces of text";
// The carriage return and the erase sequence redraw the count in place, and no line end follows,
// so PrintError clears the line on a terminal before writing. Both arguments must be size_t to
// match %zu.
inline constexpr const char* kProgressFormat = "\r\033[Kprocessed %zu of %zu";

}  // namespace quillon::cli_texts
