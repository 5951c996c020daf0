import { useStoreOps, useStoreValue } from '../../store/StoreProvider';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import { LogoMark } from '../../frame/ui/LogoMark';
import { navItems } from './navItems';
import { renewalBadgeCount } from '../../domains/renewal';

export function NavRail({ onSettings }: { onSettings: () => void }) {
  const t = useTranslate();
  const screen = useStoreValue((s) => s.screen);
  const domains = useStoreValue((s) => s.domains);
  const { setScreen } = useStoreOps();
  const badge = renewalBadgeCount(domains, Date.now());
  return (
    <nav className="rail">
      <div className="rail-logo">
        <LogoMark size={28} />
      </div>
      {navItems.map((item) => (
        <button
          key={item.id}
          type="button"
          className={item.id === screen ? 'rail-btn active' : 'rail-btn'}
          aria-label={t(item.label)}
          data-tooltip={t(item.label)}
          onClick={() => setScreen(item.id)}
        >
          <Icon name={item.id} size={19} />
          {item.id === 'crm' && badge > 0 && <span className="rail-badge">{badge}</span>}
        </button>
      ))}
      <div className="rail-gap" />
      <button
        type="button"
        className="rail-btn"
        aria-label={t('Ayarlar')}
        data-tooltip={t('Ayarlar')}
        onClick={onSettings}
      >
        <Icon name="settings" size={19} />
      </button>
    </nav>
  );
}
