import { memo, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { openLink } from '../frame/openLink';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { formatTotals, renewalTotalsByCurrency } from '../store/records/model';
import type { Domain } from '../store/types';
import { DateCell, OwnerChip, PriceCell } from './cells';
import type { Sort, SortKey } from './domainList';
import { serviceOf, services, type Service } from './domainRecord';
import { useScrollView, visibleRows, windowFrom } from './rowWindow';

// The height every row of a long (windowed) table is held at, flat or folded: its cells never take more.
const rowHeight = 58;

type Translate = ReturnType<typeof useTranslate>;

// The three header texts of one service, as the flat table writes them in three columns.
// The fixed English words carry lang="en", so upper case gives "HOSTING", not the Turkish dotted "HOSTİNG".
function serviceHeads(service: Service, t: Translate): { provider: ReactNode; fee: string; date: string } {
  if (service === 'domain') return { provider: t('Kuruluş'), fee: t('D. Ücret'), date: t('Domain Tarihi') };
  if (service === 'hosting') return { provider: <span lang="en">Hosting</span>, fee: t('H. Ücret'), date: t('Hosting Tarihi') };
  return { provider: <span lang="en">Mail</span>, fee: t('M. Ücret'), date: t('Mail Tarihi') };
}

const dateKeys = { domain: 'domainDate', hosting: 'hostingDate', mail: 'mailDate' } as const;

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
  const scroller = useRef<HTMLDivElement>(null);
  const table = useRef<HTMLTableElement>(null);
  const view = useScrollView(scroller);
  // Thirteen columns fit a wide window only. Where they do not, each service's provider, fee and date fold into
  // one column of two lines, so that the total and the owner stay in view without sideways scrolling. The flat
  // table's narrowest width is taken when it last did not fit, and it comes back once the view is that wide.
  // Both sizes are read when they change, after layout: a key press forces no layout of its own.
  const [flatNeeds, setFlatNeeds] = useState(0);
  const folded = flatNeeds > 0 && view.width < flatNeeds;
  useLayoutEffect(() => {
    const box = scroller.current;
    const flat = table.current;
    if (!box || !flat || typeof ResizeObserver === 'undefined') return;
    const sizes = new ResizeObserver(() => {
      if (!flat.classList.contains('folded') && flat.offsetWidth > box.clientWidth) setFlatNeeds(flat.offsetWidth);
    });
    sizes.observe(box);
    sizes.observe(flat);
    return () => sizes.disconnect();
  }, []);
  const { first, last } = visibleRows(view.top, view.height, rows.length, rowHeight);
  const windowed = rows.length >= windowFrom;
  const arrow = (key: SortKey) => <span className="sort-ar">{sort.key === key ? (sort.dir === 1 ? '▲' : '▼') : ''}</span>;
  const sortable = (key: SortKey, label: ReactNode) => (
    <th className="sortable" onClick={() => onSort(key)}>
      {label}
      {arrow(key)}
    </th>
  );
  const serviceHeaders = (service: Service) => {
    const heads = serviceHeads(service, t);
    const key = dateKeys[service];
    if (!folded) {
      return [
        <th key={`${service}-provider`}>{heads.provider}</th>,
        <th key={`${service}-fee`}>{heads.fee}</th>,
        <th key={`${service}-date`} className="sortable" onClick={() => onSort(key)}>
          {heads.date}
          {arrow(key)}
        </th>,
      ];
    }
    return (
      <th key={service} className="svc-head">
        <div className="svc-line">
          <span>{heads.provider}</span>
          <span>{heads.fee}</span>
        </div>
        <div className="sortable" onClick={() => onSort(key)}>
          {heads.date}
          {arrow(key)}
        </div>
      </th>
    );
  };
  const classes = ['crm', 'domain-table', windowed && 'windowed', folded && 'folded'].filter(Boolean).join(' ');
  return (
    <div className="table-scroll" ref={scroller}>
      <table className={classes} ref={table}>
        <thead>
          <tr>
            <th className="sel-col">
              <Check checked={allSelected} label={t('Tümünü seç')} onChange={() => onSelectAll(!allSelected)} />
            </th>
            {sortable('name', <span lang="en">Domain</span>)}
            {services.map(serviceHeaders)}
            {sortable('total', t('Toplam'))}
            <th>{t('Sahip')}</th>
          </tr>
        </thead>
        <tbody>
          {first > 0 && <tr className="row-gap" aria-hidden="true" style={{ height: first * rowHeight }} />}
          {rows.slice(first, last).map((domain) => (
            <DomainRow
              key={domain.id}
              domain={domain}
              selected={selection.has(domain.id)}
              folded={folded}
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

// The provider's name, or the owner's chip when no provider is set.
function Provider({ text, owner }: { text: string | null | undefined; owner: string | null | undefined }) {
  if (typeof text !== 'string') return <OwnerChip owner={owner} />;
  return (
    <span className="prov" data-cut-tip="">
      {text}
    </span>
  );
}

// One service in the columns of a flat row, or in one folded cell: provider and fee on a line, the date below.
function ServiceCells({ domain, service, folded }: { domain: Domain; service: Service; folded: boolean }) {
  const s = serviceOf(domain, service);
  if (folded) {
    return (
      <td className="svc-cell">
        <div className="svc-line">
          <span className="svc-prov">
            <Provider text={s.provider} owner={s.owner} />
          </span>
          <PriceCell v={s.price} c={s.currency} />
        </div>
        <DateCell iso={s.date} />
      </td>
    );
  }
  return (
    <>
      <td>
        <Provider text={s.provider} owner={s.owner} />
      </td>
      <td>
        <PriceCell v={s.price} c={s.currency} />
      </td>
      <td>
        <DateCell iso={s.date} />
      </td>
    </>
  );
}

interface RowProps {
  domain: Domain;
  selected: boolean;
  folded: boolean;
  onToggle: (id: number) => void;
  onOpen: (domain: Domain) => void;
}

// Memoised: a key press in the search field or a sort moves rows without drawing them again.
const DomainRow = memo(function DomainRow({ domain: d, selected, folded, onToggle, onOpen }: RowProps) {
  const t = useTranslate();
  return (
    <tr className={selected ? 'crm-row sel' : 'crm-row'} onClick={() => onOpen(d)}>
      <td className="sel-col" onClick={(event) => event.stopPropagation()}>
        <Check checked={selected} label={t('{name} seç', { name: d.name })} onChange={() => onToggle(d.id)} />
      </td>
      <td className="dom-cell">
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
      {services.map((service) => (
        <ServiceCells key={service} domain={d} service={service} folded={folded} />
      ))}
      <td className="total-cell">
        <span className="price total" data-cut-tip="">
          {formatTotals(renewalTotalsByCurrency(d))}
        </span>
      </td>
      <td>
        <OwnerChip owner={d.domainOwner} />
      </td>
    </tr>
  );
});
