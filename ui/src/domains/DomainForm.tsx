import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { DropdownSelect } from '../frame/ui/DropdownSelect';
import { Icon } from '../frame/ui/Icon';
import { FormDialog } from '../frame/ui/Modal';
import { DateField } from '../frame/ui/DateField';
import { useAmountField } from '../frame/ui/useAmountField';
import { serviceMembers } from '../store/records/domainMembers';
import { useStoreOps } from '../store/StoreProvider';
import type { Currency, Domain, Owner } from '../store/types';
import { addYears } from './domainList';
import {
  currencyOptions,
  emptyDomain,
  ownerOptions,
  serviceWords,
  services,
  type Service,
} from './domainRecord';
import { hasUnreadablePrice, ownerChange, typedText, type Draft } from './domainDraft';
import { SegmentedControl } from './SegmentedControl';
import { YearButtons } from './YearButtons';

interface DomainFormProps {
  initial?: Domain;
  onClose: () => void;
}

const providerPlaceholders: Readonly<Record<Service, string>> = {
  domain: 'örn: Namecheap, Spaceship',
  hosting: 'örn: Hostinger, DigitalOcean',
  mail: 'örn: Google Workspace, Promail',
};

// Works on its own copy of the record; the store hears of it only on "Kaydet" or "Sil".
export function DomainForm({ initial, onClose }: DomainFormProps) {
  const t = useTranslate();
  const { addDomain, updateDomain, deleteDomain } = useStoreOps();
  const [draft, setDraft] = useState<Draft>(() => ({ ...(initial ?? emptyDomain) }));
  const set = (patch: Partial<Draft>) => setDraft((d) => ({ ...d, ...patch }));
  // Services whose date field is partly typed: the record keeps its last whole date, and is not saved meanwhile.
  const [unfinishedDates, setUnfinishedDates] = useState<ReadonlySet<Service>>(() => new Set());
  const markDate = (service: Service, unfinished: boolean) =>
    setUnfinishedDates((was) => {
      if (was.has(service) === unfinished) return was;
      const next = new Set(was);
      if (unfinished) next.add(service);
      else next.delete(service);
      return next;
    });

  const save = () => {
    // A stored record may lack its name (absent or null): it cannot be saved until one is typed. A price whose
    // text is no amount, or a date partly typed, is named at its field and keeps the record from being saved.
    if ((draft.name ?? '').trim() === '' || hasUnreadablePrice(draft) || unfinishedDates.size > 0) return;
    if (initial) updateDomain(initial.id, draft);
    else addDomain(draft);
    onClose();
  };

  const remove = initial
    ? () => {
        deleteDomain(initial.id);
        onClose();
      }
    : undefined;

  return (
    <FormDialog
      title={initial ? t('Domain Düzenle') : t('Yeni Domain Ekle')}
      className="form-modal domain-form"
      onClose={onClose}
      onSave={save}
      onDelete={remove}
    >
      <div className="form-scroll">
        <label className="fld big">
          <span>
            {t('Firma / Domain')} <span className="req">*</span>
          </span>
          <input
            autoFocus
            value={draft.name ?? ''}
            placeholder={t('örn: ornekajans.com.tr')}
            onChange={(event) => set({ name: event.target.value })}
          />
        </label>
        {services.map((service) => (
          <ServiceSection
            key={service}
            service={service}
            draft={draft}
            set={set}
            unfinishedDate={unfinishedDates.has(service)}
            markDate={markDate}
          />
        ))}
        <div className="form-two">
          <label className="fld">
            <span>WhatsApp</span>
            <div className="wa-row">
              <span className="wa-prefix">+90</span>
              <input
                value={draft.whatsapp ?? ''}
                placeholder="5xx xxx xx xx"
                onChange={(event) => set({ whatsapp: event.target.value })}
              />
            </div>
          </label>
          <label className="fld">
            <span>{t('Notlar')}</span>
            <textarea
              className="fld-area"
              value={draft.notes ?? ''}
              placeholder={t('Ek notlar…')}
              onChange={(event) => set({ notes: event.target.value })}
            />
          </label>
        </div>
        <div className="form-sec-h tech-h">
          <Icon name="globe" size={14} />
          {t('Teknik bilgiler')}
        </div>
        <div className="form-two">
          <label className="fld">
            <span>Nameserver</span>
            <input
              value={draft.nameservers ?? ''}
              placeholder="ns1.ornekhost.com, ns2.ornekhost.com"
              onChange={(event) => set({ nameservers: typedText('nameservers', event.target.value) })}
            />
          </label>
          <label className="fld">
            <span>{t('Sunucu IP')}</span>
            <input
              value={draft.ip ?? ''}
              placeholder={t('ör: 192.0.2.10')}
              onChange={(event) => set({ ip: typedText('ip', event.target.value) })}
            />
          </label>
        </div>
        <label className="fld">
          <span>Panel URL</span>
          <input
            value={draft.panelUrl ?? ''}
            placeholder="https://panel.ornekhost.com:2083"
            onChange={(event) => set({ panelUrl: typedText('panelUrl', event.target.value) })}
          />
        </label>
      </div>
    </FormDialog>
  );
}

interface SectionProps {
  service: Service;
  draft: Draft;
  set: (patch: Partial<Draft>) => void;
  unfinishedDate: boolean;
  markDate: (service: Service, unfinished: boolean) => void;
}

function ServiceSection({ service, draft, set, unfinishedDate, markDate }: SectionProps) {
  const t = useTranslate();
  const label = serviceWords[service];
  const providerKey = serviceMembers[service].provider;
  const owner = draft[`${service}Owner`];
  const date = draft[`${service}Date`];
  const options = service === 'domain' ? ownerOptions.domain : ownerOptions.service;
  const setDate = (day: string | null, unfinished: boolean) => {
    set({ [`${service}Date`]: day });
    markDate(service, unfinished);
  };
  return (
    <div className="form-sec">
      <div className="form-sec-h">
        <Icon name="globe" size={14} />
        {/* An English word: upper-cased without the Turkish dotted capital I. */}
        <span lang="en">{label}</span>
      </div>
      <div className="form-two">
        <div className="form-col">
          <label className="fld">
            <span>{t('{label} Kuruluş', { label })}</span>
            <input
              value={draft[providerKey] ?? ''}
              placeholder={t(providerPlaceholders[service])}
              onChange={(event) => set({ [providerKey]: typedText(providerKey, event.target.value) })}
            />
          </label>
          {owner !== 'yok' && (
            <PriceField
              label={t('{label} Ücret', { label })}
              price={draft[`${service}Price`]}
              currency={draft[`${service}Currency`] ?? 'USD'}
              onPrice={(price) => set({ [`${service}Price`]: price })}
              onCurrency={(currency) => set({ [`${service}Currency`]: currency })}
            />
          )}
        </div>
        <div className="form-col">
          <div className="fld">
            <span>{t('{label} Sahibi', { label })}</span>
            <SegmentedControl<Owner>
              value={owner}
              options={options}
              onChange={(o) => {
                set(ownerChange(service, o));
                // "Yok" takes the date field away with the date.
                if (o === 'yok') markDate(service, false);
              }}
            />
          </div>
          {owner !== 'yok' && (
            <div className="fld">
              <span>{t('{label} Tarihi', { label })}</span>
              <DateField
                label={t('{label} Tarihi', { label })}
                value={unfinishedDate ? null : (date ?? '')}
                onChange={(typed) => setDate(typed === null ? date : typed || null, typed === null)}
              />
              <YearButtons onAdd={(years) => setDate(addYears(date, years), false)} />
            </div>
          )}
        </div>
      </div>
    </div>
  );
}

interface PriceFieldProps {
  label: string;
  price: number;
  currency: Currency;
  onPrice: (price: number) => void;
  onCurrency: (currency: Currency) => void;
}

// The service's price as typed ("12,50" or "12.50"; empty is 0) with its currency beside it.
function PriceField({ label, price, currency, onPrice, onCurrency }: PriceFieldProps) {
  const amount = useAmountField({ initial: price, label, placeholder: '0.00', onChange: onPrice });
  return (
    <div className="fld">
      <span>{label}</span>
      <div className="price-row">
        {amount.input}
        <DropdownSelect<Currency> value={currency} options={currencyOptions} onChange={onCurrency} />
      </div>
      {amount.error}
    </div>
  );
}
