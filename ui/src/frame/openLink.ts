import { openExternal } from '../desktop/openExternal';
import { translate } from './i18n/translate';
import { showNotice } from './ui/NoticeLayer';

// Opens an address in the system browser, and says so when it could not be opened: a click never does nothing.
export async function openLink(address: string): Promise<void> {
  if (!(await openExternal(address))) showNotice(translate('Bağlantı açılamadı'));
}
