#!/usr/bin/env bash
# Brings the translation file up to date with the texts of the source tree: lupdate collects every
# text marked for translation (tr, QCoreApplication::translate, QT_TRANSLATE_NOOP) from the
# modules the window shows texts of. New texts come in unfinished, texts no longer in the code are
# marked vanished; the English of both is then written in translations/zeph_en.ts (with Qt
# Linguist or by hand). Without source locations, so that moving code changes nothing.
#
#   scripts/update_translations.sh [TS_FILE]   (default: translations/zeph_en.ts)
#
# zeph-cli is left out: its output is read by tools and stays as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ts="${1:-$root/translations/zeph_en.ts}"
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
cd "$root"
"$lupdate" -silent -locations none -no-ui-lines -extensions cpp,h -target-language en -I "$root" \
    app edit model play render resources run sim -ts "$ts"
