import { translate } from '../frame/i18n/translate';
import { invoke } from '../desktop/shell';

export type UpdateResult = 'updated' | 'declined' | 'up-to-date' | 'unavailable';

// Automatic checks (manual false) stay silent unless an update is offered; manual ones report every outcome.
// Texts are translated when each dialog is built, in the language current then.
export async function checkForUpdate(manual = false): Promise<UpdateResult> {
  try {
    const offered = await invoke('plugin:updater|check');
    if (offered) {
      const okLabel = translate('Güncelle');
      const pressed = await invoke('plugin:dialog|message', {
        kind: 'info',
        title: translate('Güncelleme mevcut'),
        message: translate('Yeni sürüm {v} hazır. Şimdi güncellensin mi?', { v: offered.version }),
        okLabel,
        cancelLabel: translate('Sonra'),
      });
      if (pressed !== okLabel) return 'declined';
      await invoke('plugin:updater|download_and_install', { rid: offered.rid });
      await invoke('plugin:process|restart');
      return 'updated';
    }
    if (manual) {
      await invoke('plugin:dialog|message', {
        kind: 'info',
        title: translate('Güncelleme'),
        message: translate('En güncel sürümü kullanıyorsun.'),
      });
    }
    return 'up-to-date';
  } catch {
    if (manual) {
      try {
        await invoke('plugin:dialog|message', {
          kind: 'warning',
          title: translate('Güncelleme'),
          message: translate('Güncelleme sunucusuna ulaşılamadı. İnternet bağlantını kontrol et.'),
        });
      } catch {
        // the warning itself failing changes nothing
      }
    }
    return 'unavailable';
  }
}
