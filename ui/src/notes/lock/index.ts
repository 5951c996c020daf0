// The note lock as the notes screen hosts it: the hook holds the state, the components draw it.
export { useNoteLock, type NoteLock, type NoteLockOptions } from './useNoteLock';
export { useNoteLockView, type NoteLockView } from './useNoteLockView';
export { NoteLockScreen, NoteSealError, type NoteLockScreenProps } from './NoteLockScreen';
export { NoteLockDialog, type NoteLockDialogProps } from './NoteLockDialog';
export { decryptText, deriveNoteKey, encryptText } from './noteCipher';
