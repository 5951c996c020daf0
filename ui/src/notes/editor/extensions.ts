// The editing engine's extensions for a note body, in the order they are installed.
import type { AnyExtension } from '@tiptap/core';
import { Mathematics } from '@tiptap/extension-mathematics';
import { Placeholder } from '@tiptap/extension-placeholder';
import { TableKit } from '@tiptap/extension-table';
import { TaskItem } from '@tiptap/extension-task-item';
import { TaskList } from '@tiptap/extension-task-list';
import { FontSize, TextStyle } from '@tiptap/extension-text-style';
import { StarterKit } from '@tiptap/starter-kit';
import { Callout } from './callout';
import { NoteListKeymap } from './listKeymap';
import { NoteImage } from './noteImage';
import { isAllowedAddress } from '../../desktop/linkAddress';
import { Wikilink } from './wikilink';

export interface NoteExtensionOptions {
  placeholder: string;
  onWikilink: (title: string) => void;
}

export function noteExtensions({ placeholder, onWikilink }: NoteExtensionOptions): AnyExtension[] {
  return [
    StarterKit.configure({
      listKeymap: false,
      link: {
        openOnClick: true,
        autolink: true,
        linkOnPaste: true,
        defaultProtocol: 'http',
        isAllowedUri: (address) => isAllowedAddress(address),
      },
    }),
    NoteListKeymap,
    TaskList,
    TaskItem.configure({ nested: true }),
    Placeholder.configure({ placeholder }),
    TextStyle,
    FontSize,
    TableKit.configure({ table: { resizable: false } }),
    Callout,
    NoteImage,
    Mathematics,
    Wikilink.configure({ onClick: onWikilink }),
  ];
}
