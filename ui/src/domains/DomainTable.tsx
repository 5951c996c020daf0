import { memo, useRef, type ReactNode } from 'react';
import { openLink } from '../frame/openLink';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { formatTotals, renewalTotalsByCurrency } from '../store/model';
import type { Domain } from '../store/types';
import { DateCell, OwnerChip, PriceCell } from './cells';
import type { Sort, SortKey } from './domainList';
import { rowHeight, useRowWindow, windowFrom } from './rowWindow';

interface DomainTableProps {
  rows: readonly Domain[];
  selection: ReadonlySet<number>;
  sort: Sort;
  allSelected: boolean;
  onSort: (key: SortKey) => void;
  onSelectAll: (on: boolean) => void;
  onToggle: (id: number) => void;
  onOpen: (domain: Domain) => void;
}

export function DomainTable({ rows, selection, sort, allSelected, onSort, onSelectAll, onToggle, onOpen }: DomainTableProps) {
  const t = useTranslate();
  const sortable = (key: SortKey, label: ReactNode, pinned = '') => (
    <th className={pinned ? `sortable ${pinned}` : 'sortable'} onClick={() => onSort(key)}>
      {label}
      <span className="sort-ar">{sort.key === key ? (sort.dir === 1 ? '▲' : '▼') : ''}</span>
    </th>
  );
  const scroller = useRef<HTMLDivElement>(null);
  const { first, last } = useRowWindow(scroller, rows.length);
  const windowed = rows.length >= windowFrom;
  // The fixed English headers carry lang="en", so upper case gives "DOMAIN", not the Turkish dotted "DOMAİN".
  // Thirteen columns do not fit a narrow window: the pinned ones (selection, name, total, owner) stay in view while
  // the services between them scroll sideways.
  return (
    <div className="table-scroll" ref={scroller}>
      <table className={windowed ? 'crm domain-table windowed' : 'crm domain-table'}>
        <thead>
          <tr>
            <th className="sel-col pin pin-sel">
              <Check checked={allSelected} label={t('Tümünü seç')} onChange={() => onSelectAll(!allSelected)} />
            </th>
            {sortable('name', <span lang="en">Domain</span>, 'pin pin-name')}
            <th>{t('Kuruluş')}</th>
            <th>{t('D. Ücret')}</th>
            {sortable('domainDate', t('Domain Tarihi'))}
            <th lang="en">Hosting</th>
            <th>{t('H. Ücret')}</th>
            {sortable('hostingDate', t('Hosting Tarihi'))}
            <th lang="en">Mail</th>
            <th>{t('M. Ücret')}</th>
            {sortable('mailDate', t('Mail Tarihi'))}
            {sortable('total', t('Toplam'), 'pin pin-total')}
            <th className="pin pin-owner">{t('Sahip')}</th>
          </tr>
        </thead>
        <tbody>
          {first > 0 && <tr className="row-gap" aria-hidden="true" style={{ height: first * rowHeight }} />}
          {rows.slice(first, last).map((domain) => (
            <DomainRow
              key={domain.id}
              domain={domain}
              selected={selection.has(domain.id)}
              onToggle={onToggle}
              onOpen={onOpen}
            />
          ))}
          {last < rows.length && (
            <tr className="row-gap" aria-hidden="true" style={{ height: (rows.length - last) * rowHeight }} />
          )}
        </tbody>
      </table>
    </div>
  );
}

function Check({ checked, label, onChange }: { checked: boolean; label: string; onChange: () => void }) {
  return (
    <label className="sel-box">
      <input type="checkbox" checked={checked} aria-label={label} onChange={onChange} />
      <span className="sel-mark" />
    </label>
  );
}

interface RowProps {
  domain: Domain;
  selected: boolean;
  onToggle: (id: number) => void;
  onOpen: (domain: Domain) => void;
}

// Memoised: a key press in the search field or a sort moves rows without drawing them again.
const DomainRow = memo(function DomainRow({ domain: d, selected, onToggle, onOpen }: RowProps) {
  const t = useTranslate();
  const provider = (text: string | null | undefined, owner: string | null | undefined) =>
    typeof text === 'string' ? (
      <span className="prov" data-cut-tip="">
        {text}
      </span>
    ) : (
      <OwnerChip owner={owner} />
    );
  return (
    <tr className={selected ? 'crm-row sel' : 'crm-row'} onClick={() => onOpen(d)}>
      <td className="sel-col pin pin-sel" onClick={(event) => event.stopPropagation()}>
        <Check checked={selected} label={t('{name} seç', { name: d.name })} onChange={() => onToggle(d.id)} />
      </td>
      <td className="dom-cell pin pin-name">
        <div className="dom-line">
          <span className="dom" data-cut-tip="">
            {d.name}
          </span>
          {d.panelUrl && (
            <button
              type="button"
              className="dom-panel"
              aria-label={t('Panel')}
              data-tooltip={t('Panel')}
              onClick={(event) => {
                event.stopPropagation();
                void openLink(d.panelUrl ?? '');
              }}
            >
              <Icon name="globe" size={12} />
            </button>
          )}
        </div>
      </td>
      <td>{provider(d.registrar, d.domainOwner)}</td>
      <td>
        <PriceCell v={d.domainPrice} c={d.domainCurrency} />
      </td>
      <td>
        <DateCell iso={d.domainDate} />
      </td>
      <td>{provider(d.hostingProvider, d.hostingOwner)}</td>
      <td>
        <PriceCell v={d.hostingPrice} c={d.hostingCurrency} />
      </td>
      <td>
        <DateCell iso={d.hostingDate} />
      </td>
      <td>{provider(d.mailProvider, d.mailOwner)}</td>
      <td>
        <PriceCell v={d.mailPrice} c={d.mailCurrency} />
      </td>
      <td>
        <DateCell iso={d.mailDate} />
      </td>
      <td className="price total pin pin-total">{formatTotals(renewalTotalsByCurrency(d))}</td>
      <td className="pin pin-owner">
        <OwnerChip owner={d.domainOwner} />
      </td>
    </tr>
  );
});
