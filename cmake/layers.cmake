# The source folders bottom to top, with their rank. A folder's files include
# their own folder and folders of a lower rank only; folders of one rank never
# include each other. The same rule holds for its library's symbols (a library
# needs only symbols of lower ones) and for tests/<folder>/, which may also
# include tests/support/. docs/architecture.md, Layers, says what each owns.
set(KEX_LAYERS
    core=0
    framework=1 sound_engine=1 store=1
    persistence=2
    schema=3
    platform=4
    sprites=5
    gameplay=6
    render=7
    gui=8
    _VuvoViduVer=9)
