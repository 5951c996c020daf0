import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import { TimerButton } from '../../work/TimerButton';
import { GlobalSearch } from '../search/GlobalSearch';
import { BackgroundPicker } from './BackgroundPicker';
import type { Theme } from './theme';

interface TitleBarProps {
  theme: Theme;
  onToggle: () => void;
  focus: boolean;
  onFocus: () => void;
  onTimer: () => void;
}

// The bar and its empty parts drag the window; the palette button's wrapper is kept out of dragging.
export function TitleBar({ theme, onToggle, focus, onFocus, onTimer }: TitleBarProps) {
  const t = useTranslate();
  return (
    <header className="titlebar" data-drag-region="">
      <div className="tb-side" data-drag-region="" />
      <GlobalSearch />
      <div className="tb-side tb-right" data-drag-region="">
        {theme === 'dark' && (
          <div className="tb-nodrag">
            <BackgroundPicker />
          </div>
        )}
        <div className="tb-actions" data-drag-region="">
          <TimerButton onOpen={onTimer} />
          <button
            type="button"
            className={focus ? 'tb-btn on' : 'tb-btn'}
            aria-label={t('Odak modu')}
            data-tooltip={t('Odak modu (Ctrl+.)')}
            onClick={onFocus}
          >
            <Icon name="focus" size={15} />
          </button>
          <button
            type="button"
            className="tb-btn"
            aria-label={t('Tema değiştir')}
            data-tooltip={theme === 'dark' ? t('Açık tema') : t('Koyu tema')}
            onClick={onToggle}
          >
            <Icon name={theme === 'dark' ? 'sun' : 'moon'} size={15} />
          </button>
        </div>
      </div>
    </header>
  );
}
