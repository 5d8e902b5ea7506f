# SPDX-License-Identifier: MIT
# fish completion for quillon: subcommands, options, formats, capture kinds, and
# preset and filter names as `quillon presets list` and `quillon filters list` give them.

set -l commands capture process convert text presets filters history pin

function __quillon_formats
    printf '%s\t%s\n' jpg JPEG png '24-bit PNG' png8 '8-bit PNG, 256 colours' bmp '24-bit BMP' \
        bmp8 '8-bit BMP, 256 colours' bmp4 '4-bit BMP, 16 colours' gif 'GIF, 256 colours'
end

# The names of a library (presets or filters); --file on the line chooses the file.
function __quillon_library_names -a library
    set -l words (commandline -opc)
    set -l file
    for i in (seq (count $words))
        if test "$words[$i]" = --file; and test $i -lt (count $words)
            set file --file $words[(math $i + 1)]
        end
    end
    command quillon $library list $file 2>/dev/null
end

complete -c quillon -f
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Show the help'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a capture \
    -d 'Capture the screen, a region or a window'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a process \
    -d 'Run the capture pipeline on picture files'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a convert \
    -d 'Convert a picture to any export format'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a text \
    -d 'Read the text in a picture'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a presets \
    -d 'List, show, add or delete presets'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a filters \
    -d 'List or show image-filter presets'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a history \
    -d 'List, show, export, pin or clear the kept captures'
complete -c quillon -n "not __fish_seen_subcommand_from $commands" -a pin \
    -d 'Pin a picture on the screen'

# capture
set -l capture "__fish_seen_subcommand_from capture"
complete -c quillon -n $capture -a "full monitor last region window"
complete -c quillon -n $capture -l delay -x -d 'Milliseconds to wait first'
complete -c quillon -n $capture -s o -l output -r -F -d 'File to write, - for standard output'
complete -c quillon -n $capture -l format -x -a "(__quillon_formats)" -d 'Export format of the output'
complete -c quillon -n $capture -l clipboard -d 'Also put the picture on the clipboard'

# process
set -l process "__fish_seen_subcommand_from process"
complete -c quillon -n $process -F
complete -c quillon -n $process -s o -l output -r -F -d 'The output file, - for standard output'
complete -c quillon -n $process -l outdir -x -a "(__fish_complete_directories)" \
    -d 'Folder for the outputs'
complete -c quillon -n $process -l format -x -a "(__quillon_formats)" -d 'Export format'
complete -c quillon -n $process -l preset -x -a "(__quillon_library_names presets)" \
    -d 'Apply a preset of presets.lib'
complete -c quillon -n $process -l filter -x -a "(__quillon_library_names filters)" \
    -d 'Apply an image-filter preset'
complete -c quillon -n $process -l set -x -d 'Set one setting, SECTION/VALUE=X'
complete -c quillon -n $process -l caption -x -d 'Caption text below the picture'
complete -c quillon -n $process -l accent -x -d 'Stamp an accent, NAME@X,Y'
complete -c quillon -n $process -l annotate -x -d 'Draw an annotation, e.g. "arrow 10,10,90,40"'
complete -c quillon -n $process -l redact-text -x -a "all email ip url key card phone" \
    -d 'Hide sensitive text: all or a comma list of kinds'
complete -c quillon -n $process -l redact-match -x -d 'Hide the text matching a regular expression'
complete -c quillon -n $process -s j -l jobs -x -d 'The most threads at work'

# text
set -l text "__fish_seen_subcommand_from text"
complete -c quillon -n $text -F
complete -c quillon -n $text -l boxes -d 'One word a line with its box: X Y W H TEXT'

# convert
set -l convert "__fish_seen_subcommand_from convert"
complete -c quillon -n $convert -F
complete -c quillon -n $convert -l format -x -a "(__quillon_formats)" -d 'Export format'
complete -c quillon -n $convert -l quality -x -d 'JPEG quality 0..100'
complete -c quillon -n $convert -s j -l jobs -x -d 'Threads sharing the picture'

# pin and history
complete -c quillon -n "__fish_seen_subcommand_from pin" -F
set -l history "__fish_seen_subcommand_from history"
set -l history_start "$history; and not __fish_seen_subcommand_from list show export pin clear"
complete -c quillon -n $history_start -a list -d 'List the kept captures, newest first'
complete -c quillon -n $history_start -a show -d 'Show one capture'
complete -c quillon -n $history_start -a export -d 'Write one capture to a file'
complete -c quillon -n $history_start -a pin -d 'Pin one capture on the screen'
complete -c quillon -n $history_start -a clear -d 'Remove every kept capture'
complete -c quillon -n "$history; and __fish_seen_subcommand_from export" -F
complete -c quillon -n "$history; and __fish_seen_subcommand_from export" -l format -x \
    -a "(__quillon_formats)" -d 'Export format'

# presets and filters
for library in presets filters
    set -l actions list show
    test $library = presets; and set actions list show add delete
    set -l here "__fish_seen_subcommand_from $library"
    set -l start "$here; and not __fish_seen_subcommand_from $actions"
    complete -c quillon -n $start -a list -d 'List the names in order'
    complete -c quillon -n $start -a show -d 'Show what one carries'
    if test $library = presets
        complete -c quillon -n $start -a add -d 'Add a preset of the saved settings'
        complete -c quillon -n $start -a delete -d 'Delete the first preset of a name'
        complete -c quillon -n "$here; and __fish_seen_subcommand_from add" -l set -x \
            -d 'Set one setting, SECTION/VALUE=X'
    end
    complete -c quillon -n $here -l file -r -F -d 'The library file to use'
    complete -c quillon -n "$here; and __fish_seen_subcommand_from show delete" \
        -a "(__quillon_library_names $library)"
end
