import { useState } from 'react';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import { backgroundThemes, defaultBackground, type BackgroundTheme } from './backgroundThemes';
import { chooseBackground, storedBackground } from './theme';

function groupsInOrder(): [string, BackgroundTheme[]][] {
  const groups = new Map<string, BackgroundTheme[]>();
  for (const palette of backgroundThemes) {
    const list = groups.get(palette.group) ?? [];
    list.push(palette);
    groups.set(palette.group, list);
  }
  return [...groups];
}

const grouped = groupsInOrder();
const fallbackSwatch = backgroundThemes.find((palette) => palette.id === defaultBackground)!.c;

// The palette menu of the title bar (shown only in the dark theme).
export function BackgroundPicker() {
  const t = useTranslate();
  const [current, setCurrent] = useState(storedBackground);
  const [open, setOpen] = useState(false);
  const swatch = backgroundThemes.find((palette) => palette.id === current)?.c ?? fallbackSwatch;

  const choose = (id: string) => {
    setCurrent(id);
    chooseBackground(id);
    setOpen(false);
  };

  return (
    <div className="bg-picker">
      <button type="button" className="bg-btn" data-tooltip={t('Zemin teması')} onClick={() => setOpen(!open)}>
        <span className="bg-dot" style={{ background: swatch }} />
        {t('Tema')}
        <Icon name="chevron-down" size={13} />
      </button>
      {open && (
        <>
          <div className="bg-cover" onClick={() => setOpen(false)} />
          <div className="bg-menu" role="menu">
            {grouped.map(([group, palettes]) => (
              <div key={group} className="bg-group">
                <div className="bg-group-h">{t(group)}</div>
                {palettes.map((palette) => (
                  <button
                    key={palette.id}
                    type="button"
                    role="menuitemradio"
                    aria-checked={palette.id === current}
                    className={palette.id === current ? 'bg-item on' : 'bg-item'}
                    onClick={() => choose(palette.id)}
                  >
                    <span className="bg-dot" style={{ background: palette.c }} />
                    <span className="bg-label">{t(palette.label)}</span>
                    {palette.id === current && <Icon name="check" size={13} />}
                  </button>
                ))}
              </div>
            ))}
          </div>
        </>
      )}
    </div>
  );
}
