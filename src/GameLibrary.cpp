// Anchor of the game library: the subsystem folders add their own files beside it.
namespace game {
int LibraryAnchor = 0;
}
