# SPDX-License-Identifier: MIT
# bash completion for quillon: subcommands, options, formats, capture kinds, and
# preset and filter names as `quillon presets list` and `quillon filters list` give them.

# The names of a library ("presets" or "filters") that start with $cur, each
# quoted for the command line; --file on the line chooses the library file.
_quillon_library_names() {
  local library=$1 file="" i name
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == --file ]] && file=${COMP_WORDS[i + 1]}
  done
  local -a list=(command quillon "$library" list)
  [[ -n $file ]] && list+=(--file "$file")
  while IFS= read -r name; do
    [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done < <("${list[@]}" 2>/dev/null)
}

_quillon() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[1]}
  local formats="jpg png png8 bmp bmp8 bmp4 gif"
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "capture process convert text presets filters history pin --help --version" -- "$cur"))
    return
  fi

  case $prev in
    --format) COMPREPLY=($(compgen -W "$formats" -- "$cur")); return ;;
    --preset) _quillon_library_names presets; return ;;
    --filter) _quillon_library_names filters; return ;;
    --outdir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    -o | --output | --file) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --delay | --quality | -j | --jobs | --caption | --accent | --annotate | --set | --redact-match) return ;;
    --redact-text) COMPREPLY=($(compgen -W "all email ip url key card phone" -- "$cur")); return ;;
  esac

  case $command in
    capture)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--delay -o --output --format --clipboard --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "full monitor last region window" -- "$cur"))
      fi ;;
    process)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-o --output --outdir --format --preset --filter --set --caption
                                 --accent --annotate --redact-text --redact-match -j --jobs
                                 --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    convert)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--format --quality -j --jobs --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    text)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--boxes --help" -- "$cur"))
      else
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    pin)
      [[ $cur == -* ]] || COMPREPLY=($(compgen -f -- "$cur")) ;;
    history)
      local done="" i
      for ((i = 2; i < COMP_CWORD; i++)); do
        [[ " list show export pin clear " == *" ${COMP_WORDS[i]} "* ]] && done=${COMP_WORDS[i]}
      done
      if [[ -z $done ]]; then
        COMPREPLY=($(compgen -W "list show export pin clear --help" -- "$cur"))
      elif [[ $done == export && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--format --help" -- "$cur"))
      elif [[ $done == export ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
      fi ;;
    presets | filters)
      local actions="list show" done="" i
      [[ $command == presets ]] && actions="list show add delete"
      for ((i = 2; i < COMP_CWORD; i++)); do
        [[ " $actions " == *" ${COMP_WORDS[i]} "* ]] && done=${COMP_WORDS[i]}
      done
      if [[ -z $done ]]; then
        COMPREPLY=($(compgen -W "$actions --file --help" -- "$cur"))
      elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--file --help $([[ $done == add ]] && echo --set)" -- "$cur"))
      elif [[ $done == show || $done == delete ]]; then
        _quillon_library_names "$command"
      fi ;;
  esac
}

complete -F _quillon quillon
