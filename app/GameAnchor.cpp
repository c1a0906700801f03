// Keeps the game library non-empty while game/ is still growing.
namespace salto {
int gameLibraryAnchor = 0;
}
