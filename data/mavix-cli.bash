# bash completion for mavix-cli: its verbs, each verb's options and the files it reads or
# writes.

_mavix_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local search="--cond --number --ignore-case --range"
    local output="-o --values --ansi"

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "cells convert find extract replace sort pdf \
filesearch graph --help --version" -- "$cur")
        return
    fi
    local verb=${COMP_WORDS[1]} options=""
    case $verb in
    cells) ;;
    convert) options="--values --ansi" ;;
    find) options="$search" ;;
    extract) options="$search $output" ;;
    replace) options="--ignore-case --range $output" ;;
    sort) options="--key --rows --descending --number $output" ;;
    pdf) options="--area" ;;
    filesearch) options="-o --ignore-case" ;;
    graph) options="--size" ;;
    *) return ;;
    esac

    # The value of an option.
    case $prev in
    --cond)
        local cond
        for cond in = contains '>' '>=' '<' '<='; do
            [[ $cond == "$cur"* ]] && COMPREPLY+=("$(printf %q "$cond")")
        done
        return
        ;;
    --key)
        mapfile -t COMPREPLY < <(compgen -W "{A..Z}" -- "${cur^^}")
        return
        ;;
    --range | --rows | --size)
        return
        ;;
    esac

    # The arguments before this one: "--" ends the options; counts the values given.
    local i word values=0 ended=""
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $ended || $word != -* ]]; then
            ((values++))
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word == @(--cond|--key|--range|--rows|--size|-o) ]]; then
            ((i++))
        fi
    done
    if [[ -z $ended && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi

    # Files: the worksheets, CSV files and workbooks read, any name for a file written.
    compopt -o filenames 2>/dev/null
    if [[ $prev == -o ]] || { [[ $verb == @(convert|pdf|graph) ]] && ((values == 1)); }; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    local -a dirs files
    local extglob
    extglob=$(shopt -p extglob)
    shopt -s extglob
    mapfile -t dirs < <(compgen -d -- "$cur")
    mapfile -t files < <(compgen -f -X '!*.@([mM][vV][xX]|[cC][sS][vV]|[xX][lL][sS][xX])' \
        -- "$cur")
    eval "$extglob"
    COMPREPLY=("${dirs[@]}" "${files[@]}")
}
complete -F _mavix_cli mavix-cli
