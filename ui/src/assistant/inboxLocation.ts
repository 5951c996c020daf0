// How the index file names the inbox for an assistant that reads the data folder itself: the folder the desktop
// shell and the tool server share on this platform, in its default place.
export const inboxFolderText = '~/.local/share/dev.norvik.velora/gelen';
