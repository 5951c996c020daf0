// Note body HTML ⇄ Markdown: the note export and the share file read one way, the inbox import the other.
export { escapeHtml, unescapeHtml } from './escapeHtml';
export { bodyToMarkdown, collapseBlankLines, elementToMarkdown, htmlToMarkdown } from './htmlToMarkdown';
export { inlineMarkdown, markdownToHtml } from './markdownToHtml';
