# The build revision is embedded into the program as the text resource
# "_Game.rev.txt" (see core/embedded_resources.h).
add_library(kex_revision INTERFACE)
