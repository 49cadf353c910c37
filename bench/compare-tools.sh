#!/usr/bin/env bash
# Times glyphsmith-cli against the classic tools on one large file of glyph art, with
# hyperfine, and prints the mean times and their ratios:
#
#   encode            against  tr, with the coding table's ten pairs as its two sets
#   effect flip       against  rev, on the same text with LF line ends
#   effect compress   against  sed, with the twelve substitutions of the Compress effect
#   cat               the floor: reading the file and writing the bytes once
#
# and the picture converters on one photograph of a megapixel (gnome-backgrounds'
# wood-l.webp scaled down by ImageMagick, as JPEG):
#
#   picture           against  chafa, jp2a and img2txt, at 340 pixels wide and the same
#                     number of lines, with the options of bench/bench_picture_quality.cpp
#
# It builds nothing: give it the glyphsmith-cli to time, or it takes the newest
# build*/src/glyphsmith-cli of the source tree. This is a measurement, not a test: each
# target is reported as PASS or MISS and the script exits 0 unless a tool fails.
#
# With -t, only the named commands are timed (a comma-separated list of encode, tr, flip,
# rev, compress, sed, cat, picture, chafa, jp2a and img2txt), and only the ratios between
# them are reported: for instance -t compress,cat skips the slow sed when only the
# Compress effect is at work, and -t picture,chafa,jp2a,img2txt writes no glyph art.
#
# Usage: bench/compare-tools.sh [-s MEGABYTES] [-o RESULTS.json] [-t COMMANDS] [GLYPHSMITH-CLI]
set -euo pipefail

size_mb=100
json=compare-tools.json
text_commands=encode,tr,flip,rev,compress,sed,cat
picture_commands=picture,chafa,jp2a,img2txt
all_commands=$text_commands,$picture_commands
commands=$all_commands
usage() {
    echo "usage: $0 [-s MEGABYTES] [-o RESULTS.json] [-t COMMANDS] [GLYPHSMITH-CLI]" >&2
    exit 2
}
while getopts "s:o:t:h" opt; do
    case "$opt" in
    s) size_mb=$OPTARG ;;
    o) json=$OPTARG ;;
    t) commands=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ "$size_mb" =~ ^[1-9][0-9]*$ ]] || usage
IFS=, read -ra chosen <<<"$commands"
[ ${#chosen[@]} -gt 0 ] || usage
for c in "${chosen[@]}"; do
    [[ ",$all_commands," == *",$c,"* ]] || usage
done
# Whether a command is among those to time.
timing() {
    [[ ",$commands," == *",$1,"* ]]
}
# Whether any command of a comma-separated list is.
timing_any() {
    local c
    IFS=, read -ra listed <<<"$1"
    for c in "${listed[@]}"; do
        timing "$c" && return 0
    done
    return 1
}

die() {
    echo "compare-tools: $*" >&2
    exit 1
}

root=$(cd "$(dirname "$0")/.." && pwd)
# The build type of the tree a glyphsmith-cli was built in, if it can be told.
build_type() {
    sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$(dirname "$1")/../CMakeCache.txt" 2>/dev/null || true
}
if [ $# -eq 1 ]; then
    cli=$1
else
    # The newest Release build, else the newest build of any type.
    cli=
    newest=
    while IFS= read -r candidate; do
        [ -n "$newest" ] || newest=$candidate
        if [ "$(build_type "$candidate")" = Release ]; then
            cli=$candidate
            break
        fi
    done < <(ls -t "$root"/build*/src/glyphsmith-cli 2>/dev/null || true)
    cli=${cli:-$newest}
    [ -n "$cli" ] || die "no build*/src/glyphsmith-cli under $root; build it or name it"
fi
[ -x "$cli" ] || die "$cli is not an executable"
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
for tool in hyperfine awk tr rev sed cat cmp; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/setup-debian.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/glyphsmith-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
text=$work/art.txt
text_lf=$work/art-lf.txt

# ---- the glyph art -----------------------------------------------------------------
# Lines of 40 to 80 characters with CR LF, drawn from a fixed seed: runs of spaces, the
# items of the glyph palette, and the strokes, letters and digits the Compress patterns
# are made of ("O", "0", "/", "\", "<", ">" and the broken bar A6), so that its
# substitutions happen as often as in real art. Only written when a command of the text is
# timed.
rev_env="LC_ALL=C" # the locale rev runs in (see below)
# The coding table as tr's two sets, in octal: CR LF . , / \ - B7 B4 AF become
# 01 02 03 04 05 06 0E 0F 10 11 (the order of kCodingTable in src/compression/coding.h).
tr_from='\015\012\056\054\057\134\055\267\264\257'
tr_to='\001\002\003\004\005\006\016\017\020\021'
if timing_any "$text_commands"; then
    echo "Writing ${size_mb} MiB of glyph art..."
    "$cli" palette >"$work/palette.txt" || die "$cli palette failed"
    LC_ALL=C awk -v seed=1 -v size=$((size_mb * 1048576)) -v palette="$work/palette.txt" '
    BEGIN {
        srand(seed)
        n = 0
        while ((getline item < palette) > 0) {
            sub(/\r$/, "", item)
            items[n++] = item
        }
        split("O 0 / \\ < > \246", strokes, " ")
        total = 0
        while (total < size) {
            width = 40 + int(rand() * 41)
            line = ""
            while (length(line) < width) {
                pick = rand() * 100
                if (pick < 35)
                    line = line substr("      ", 1, 1 + int(rand() * 6))
                else if (pick < 60)
                    line = line strokes[1 + int(rand() * 7)]
                else
                    line = line items[int(rand() * n)]
            }
            printf "%s\r\n", substr(line, 1, width)
            total += width + 2
        }
    }' >"$text"
    tr -d '\r' <"$text" >"$text_lf"

    # ---- the classic tools' inputs ---------------------------------------------------
    # The twelve substitutions of the Compress effect, as a sed script. sed applies each
    # rule over the whole line before the next, so overlapping matches come out differently;
    # what is compared is the classic tool's cost for the same work.
    {
        printf 's| / |;/;|g\n'
        printf 's| \\\\ |;\\\\;|g\n'
        printf 's| /|;/|g\n'
        printf 's|\\\\ |\\\\;|g\n'
        printf 's| <|\213<|g\n'
        printf 's|> |>\233|g\n'
        printf 's|O |O)|g\n'
        printf 's| O|(O|g\n'
        printf 's|0 |0)|g\n'
        printf 's| 0|(0|g\n'
        printf "s| \\246|'\\246|g\n"
        printf "s|\\246 |\\246'|g\n"
    } >"$work/compress.sed"

    # rev reads characters of the locale. Where the C locale takes no byte above 7F (as in
    # glibc), a Latin-1 locale built in the work folder gives rev one character per byte.
    head -n 20000 "$text_lf" >"$work/sample-lf.txt"
    if timing rev && ! LC_ALL=C rev "$work/sample-lf.txt" >/dev/null 2>&1; then
        command -v localedef >/dev/null || die "rev refuses bytes above 7F in the C locale, and localedef is missing"
        mkdir -p "$work/locale"
        localedef -i en_US -f ISO-8859-1 "$work/locale/en_US.ISO-8859-1" >/dev/null 2>&1 ||
            [ -e "$work/locale/en_US.ISO-8859-1/LC_CTYPE" ] ||
            die "cannot build a Latin-1 locale for rev (the locales package provides localedef's sources)"
        rev_env="LOCPATH=$work/locale LC_ALL=en_US.ISO-8859-1"
        env $rev_env rev "$work/sample-lf.txt" >/dev/null || die "rev fails on the glyph art even in a Latin-1 locale"
        echo "rev refuses bytes above 7F in the C locale here; it runs with $rev_env"
    fi

    # The pairs must do the same work: check them on a sample before timing.
    head -n 20000 "$text" >"$work/sample.txt"
    if timing encode && timing tr; then
        tr "$tr_from" "$tr_to" <"$work/sample.txt" >"$work/sample.tr"
        "$cli" encode "$work/sample.txt" >"$work/sample.encoded"
        cmp -s "$work/sample.tr" "$work/sample.encoded" ||
            echo "NOTE: tr's sets do not code the sample as glyphsmith-cli encode does"
    fi
    if timing flip && timing rev; then
        "$cli" effect flip "$work/sample.txt" | tr -d '\r' >"$work/sample.flipped"
        env $rev_env rev "$work/sample-lf.txt" >"$work/sample.rev"
        cmp -s "$work/sample.flipped" "$work/sample.rev" ||
            echo "NOTE: rev does not mirror the sample's lines as glyphsmith-cli effect flip does"
    fi
fi

# ---- the photograph ------------------------------------------------------------------
# The peers fill the 340 pixels of glyphsmith-cli picture with cells of Liberation Mono
# 9.75 pt (7.8 pixels: 44 columns), in as many lines as it makes.
photo=
picture_columns=44
picture_lines=
if timing_any "$picture_commands"; then
    for tool in convert identify chafa jp2a img2txt; do
        command -v "$tool" >/dev/null || die "$tool is not installed (scripts/setup-debian.sh installs it)"
    done
    source_picture=/usr/share/backgrounds/gnome/wood-l.webp
    [ -r "$source_picture" ] || die "$source_picture is missing (scripts/setup-debian.sh installs gnome-backgrounds)"
    photo=$work/photograph.jpg
    convert "$source_picture" -resize 1000000@ -quality 90 "$photo" || die "ImageMagick cannot scale $source_picture"
    picture_lines=$("$cli" picture "$photo" | wc -l) || die "$cli picture failed"
    echo "The photograph: $(identify -format '%wx%h' "$photo") pixels; $picture_lines lines of 340 pixels, or of $picture_columns columns"
fi

# ---- timing --------------------------------------------------------------------------
if timing_any "$text_commands"; then
    echo "Timing on $(wc -c <"$text") bytes ($(wc -l <"$text") lines) with $cli (build type: $(build_type "$cli" | grep . || echo unknown))"
else
    echo "Timing with $cli (build type: $(build_type "$cli" | grep . || echo unknown))"
fi
runs=()
add() {
    if timing "$1"; then
        runs+=(-n "$1" "$2")
    fi
}
add encode "'$cli' encode '$text' > /dev/null"
add tr "tr '$tr_from' '$tr_to' < '$text' > /dev/null"
add flip "'$cli' effect flip '$text' > /dev/null"
add rev "$rev_env rev '$text_lf' > /dev/null"
add compress "'$cli' effect compress '$text' > /dev/null"
add sed "LC_ALL=C sed -f '$work/compress.sed' '$text' > /dev/null"
add cat "cat '$text' > /dev/null"
# img2txt reads the photograph itself here, not the grey copy the quality benchmark gives it.
add picture "'$cli' picture '$photo' > /dev/null"
add chafa "chafa --format=symbols --symbols=ascii --colors=none --size=${picture_columns}x$picture_lines --stretch --invert --work=9 '$photo' > /dev/null"
add jp2a "jp2a --size=${picture_columns}x$picture_lines --background=light '$photo' > /dev/null"
add img2txt "img2txt -W $picture_columns -H $picture_lines -d none -f utf8 '$photo' > /dev/null"
hyperfine --warmup 1 --runs 5 --style basic --export-json "$json" --export-csv "$work/results.csv" "${runs[@]}"

# ---- the table -----------------------------------------------------------------------
# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, '
NR > 1 { mean[$1] = $2; sd[$1] = $3; order[++n] = $1 }
# Empty when either command was not timed.
function ratio(a, b) { return (a in mean) && (b in mean) ? mean[a] / mean[b] : "" }
function target(label, value, ok, goal) {
    if (value == "")
        return
    printf "  %-18s %8.2f   %-14s %s\n", label, value, goal, ok ? "PASS" : "MISS"
}
# A ratio without a target, for information.
function shown(label, value) {
    if (value != "")
        printf "  %-18s %8.2f   %-14s %s\n", label, value, "-", "-"
}
END {
    print ""
    printf "  %-10s %12s %10s\n", "command", "mean (ms)", "± (ms)"
    for (i = 1; i <= n; i++)
        printf "  %-10s %12.1f %10.1f\n", order[i], mean[order[i]] * 1000, sd[order[i]] * 1000
    print ""
    printf "  %-18s %8s   %-14s %s\n", "ratio", "value", "target", "result"
    target("encode / tr", ratio("encode", "tr"), ratio("encode", "tr") <= 1, "at most 1")
    target("rev / flip", ratio("rev", "flip"), ratio("rev", "flip") >= 10, "at least 10")
    target("sed / compress", ratio("sed", "compress"), ratio("sed", "compress") >= 10, "at least 10")
    target("encode / cat", ratio("encode", "cat"), ratio("encode", "cat") <= 4, "at most 4")
    target("flip / cat", ratio("flip", "cat"), ratio("flip", "cat") <= 4, "at most 4")
    target("compress / cat", ratio("compress", "cat"), ratio("compress", "cat") <= 4, "at most 4")
    shown("picture / chafa", ratio("picture", "chafa"))
    shown("picture / jp2a", ratio("picture", "jp2a"))
    shown("picture / img2txt", ratio("picture", "img2txt"))
}' "$work/results.csv"
echo
echo "hyperfine's results: $json"
