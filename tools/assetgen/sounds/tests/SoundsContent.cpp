// sounds_content OUTDIR: writes the generated sounds, for the sound tests to read.
#include <assetgen/sounds/Sounds.h>

int main(int argc, char** argv) { return argc == 2 && assetgen::WriteSounds(argv[1]) ? 0 : 1; }
