# Sourced by the tests that run Debian's LV2 hosts on the built bundle.
# lv2_folder BUNDLE DIR: makes DIR/.lv2 holding only a link to BUNDLE and prints its path,
# for LV2_PATH: the hosts see the built bundle and no installed copy.
lv2_folder() {
    mkdir -p "$2/.lv2"
    ln -s "$1" "$2/.lv2/$(basename "$1")"
    echo "$2/.lv2"
}
