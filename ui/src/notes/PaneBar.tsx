// The bar under the folder section: the selection's actions, or in the Trash view the empty-trash button.
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';

interface PaneBarProps {
  selected: number;
  // Notes in the Trash while the Trash view is shown, else 0.
  trashCount: number;
  onMove: () => void;
  onTrash: () => void;
  onClear: () => void;
  onEmptyTrash: () => void;
}

export function PaneBar({ selected, trashCount, onMove, onTrash, onClear, onEmptyTrash }: PaneBarProps) {
  const t = useTranslate();
  if (selected > 0) {
    const button = (label: string, icon: string, run: () => void, danger = false) => (
      <button type="button" className={danger ? 'sel-btn danger' : 'sel-btn'} aria-label={label} data-tooltip={label} onClick={run}>
        <Icon name={icon} size={14} />
      </button>
    );
    return (
      <div className="note-selbar">
        <span className="sel-count">{t('{n} seçili', { n: selected })}</span>
        {button(t('Klasöre taşı'), 'folder', onMove)}
        {button(t('Çöp kutusuna at'), 'trash', onTrash, true)}
        {button(t('Seçimi temizle'), 'x', onClear)}
      </div>
    );
  }
  if (trashCount > 0) {
    return (
      <div className="note-selbar">
        <span className="sel-count">{t('{n} not çöpte', { n: trashCount })}</span>
        <button type="button" className="danger empty-trash" onClick={onEmptyTrash}>
          <Icon name="trash" size={13} />
          {t('Çöpü boşalt')}
        </button>
      </div>
    );
  }
  return null;
}
