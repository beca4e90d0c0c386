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

# The program's folder, src/_VuvoViduVer/MetaGame/, holds one sub-folder per
# concern and no file of its own. The sub-folders call each other both ways
# (the shell opens screens, the screens reach the shell), so they have no
# ranks; a rule "FROM never TO..." bars every file under FROM/ (its
# sub-folders included) from including a file under TO/. Only the program
# includes its entry and start-up, and only the program opens the debug
# screens; the menu framework knows no screen, mode or result; the game modes
# include no screen.
set(KEX_PROGRAM_FOLDER_RULES
    "shell never program debug"
    "menus never program debug screens modes results"
    "screens never program debug"
    "modes never program debug screens"
    "results never program debug"
    "debug never program")
