import { memo, useCallback, useDeferredValue, useMemo, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { DropdownSelect } from '../frame/ui/DropdownSelect';
import { BoldCount } from '../frame/ui/BoldCount';
import { Icon } from '../frame/ui/Icon';
import { Modal } from '../frame/ui/Modal';
import { formatTotals } from '../store/records/model';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import type { Domain } from '../store/types';
import {
  addYears,
  effectiveRegistrar,
  filterDomains,
  initialSort,
  nextSort,
  registrarOptions,
  sortDomains,
  type Filters,
  type SortKey,
} from './domainList';
import { exportDomainsCsv } from './domainCsv';
import { DomainForm } from './DomainForm';
import { DomainImportDialog } from './DomainImportDialog';
import { DomainPrintReport } from './DomainPrintReport';
import { DomainTable } from './DomainTable';
import { SearchField } from './SearchField';
import { dueSoonCount, upcomingRenewals, yearlyTotals } from './renewal';
import { UpcomingPanel } from './UpcomingPanel';
import './domains.css';

type FormState = null | { initial: Domain | null };

// Skipped while its inputs stay the same: a panel or a dialog opening draws no row again.
const Table = memo(DomainTable);

const statusOptions: readonly { value: Filters['status']; label: string }[] = [
  { value: 'all', label: 'Tüm Durumlar' },
  { value: 'crit', label: 'Kritik (7 gün)' },
  { value: 'warn', label: 'Yaklaşan (30 gün)' },
  { value: 'ok', label: 'Normal' },
];

export function DomainsScreen() {
  const t = useTranslate();
  const domains = useStoreValue((s) => s.domains);
  const { updateDomains, deleteDomains } = useStoreOps();
  // The search text as the table follows it, once the frame showing the key is painted (SearchField).
  const [search, setSearch] = useState('');
  const [registrar, setRegistrar] = useState('all');
  const [status, setStatus] = useState<Filters['status']>('all');
  const [sort, setSort] = useState(initialSort);
  // Insertion order is the order of selection, which the bulk delete keeps.
  const [selection, setSelection] = useState<ReadonlySet<number>>(new Set());
  const [upcomingOpen, setUpcomingOpen] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [importOpen, setImportOpen] = useState(false);
  const [form, setForm] = useState<FormState>(null);

  const registrars = useMemo(() => registrarOptions(domains), [domains]);
  const shownRegistrar = effectiveRegistrar(registrar, registrars);
  // Sorted once per change of the records or the order; a filter keeps that order, so a key press only filters.
  const sorted = useMemo(() => sortDomains(domains, sort), [domains, sort]);
  const rows = useMemo(
    () => filterDomains(sorted, { search, registrar: shownRegistrar, status }),
    [sorted, search, shownRegistrar, status],
  );
  // The figures of the whole list (the header's totals, the upcoming panel, the print report) follow a change in a
  // render of their own after the table's, which gives way to input: a bulk change of thousands of rows draws the
  // table in one short task and these in others.
  const listed = useDeferredValue(domains);
  const totals = useMemo(() => yearlyTotals(listed), [listed]);
  const soon = useMemo(() => dueSoonCount(listed), [listed]);
  const upcoming = useMemo(() => upcomingRenewals(listed), [listed]);
  // Ids of domains deleted elsewhere (the form's "Sil") neither count nor take part in a bulk action.
  const selected = useMemo(() => {
    const existing = new Set(domains.map((d) => d.id));
    return [...selection].filter((id) => existing.has(id));
  }, [domains, selection]);

  const allSelected = rows.length > 0 && rows.every((d) => selection.has(d.id));
  const total = formatTotals(totals.total);
  const bizde = formatTotals(totals.bizde);
  const musteride = formatTotals(totals.musteride);

  const toggle = useCallback(
    (id: number) =>
      setSelection((current) => {
        const next = new Set(current);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    [],
  );
  const openRow = useCallback((domain: Domain) => setForm({ initial: domain }), []);
  const onSort = useCallback((key: SortKey) => setSort((current) => nextSort(current, key)), []);
  const onSelectAll = useCallback((on: boolean) => setSelection(new Set(on ? rows.map((d) => d.id) : [])), [rows]);

  const extendByYear = () => {
    updateDomains(new Set(selected), (d) => (d.domainDate ? { domainDate: addYears(d.domainDate, 1) } : null));
    setSelection(new Set());
  };

  const deleteSelected = () => {
    deleteDomains(new Set(selected));
    setSelection(new Set());
    setConfirmOpen(false);
  };

  return (
    <div className={selected.length > 0 ? 'screen-col domains-screen with-bulk' : 'screen-col domains-screen'}>
      <div className="sec-head dom-head">
        <div className="dom-head-text">
          <div className="h">Domain / Hosting / Mail</div>
          <div className="sub">
            {t('{count} kayıt · {soon} yenileme yaklaşıyor · {total}/yıl', { count: listed.length, soon, total })}
          </div>
          <div className="sub sub2">{t('Bizde: {bizde}/yıl · Müşteride: {musteride}/yıl', { bizde, musteride })}</div>
        </div>
        <div className="spacer" />
        <div className="dom-actions">
          <button
            type="button"
            className={upcomingOpen ? 'pill-btn primary' : 'pill-btn'}
            onClick={() => setUpcomingOpen((open) => !open)}
          >
            <Icon name="bell" size={14} />
            {t('Yaklaşanlar')}
            {soon > 0 && ` (${soon})`}
          </button>
          <button type="button" className="pill-btn" onClick={() => setImportOpen(true)}>
            <Icon name="plus" size={14} />
            {t('İçe aktar')}
          </button>
          <button type="button" className="pill-btn" onClick={() => exportDomainsCsv(domains)}>
            <Icon name="download" size={14} />
            CSV
          </button>
          <button type="button" className="pill-btn" onClick={() => window.print()}>
            <Icon name="download" size={14} />
            PDF
          </button>
          <button type="button" className="pill-btn primary" onClick={() => setForm({ initial: null })}>
            <Icon name="plus" size={14} />
            {t('Yeni domain')}
          </button>
        </div>
      </div>
      {importOpen && <DomainImportDialog onClose={() => setImportOpen(false)} />}
      {upcomingOpen && <UpcomingPanel rows={upcoming} />}
      <div className="crm-filters">
        <SearchField onSearch={setSearch} />
        <DropdownSelect
          value={shownRegistrar}
          options={[{ value: 'all', label: t('Tüm Kuruluşlar') }, ...registrars.map((r) => ({ value: r, label: r }))]}
          onChange={setRegistrar}
        />
        <DropdownSelect
          value={status}
          options={statusOptions.map((o) => ({ value: o.value, label: t(o.label) }))}
          onChange={setStatus}
        />
      </div>
      {selected.length > 0 && (
        <div className="bulk-bar">
          <span className="bulk-count">{t('{count} seçili', { count: selected.length })}</span>
          <div className="spacer" />
          <button type="button" className="pill-btn" onClick={extendByYear}>
            <Icon name="plus" size={14} />
            {t('+1 Yıl (domain)')}
          </button>
          <button type="button" className="pill-btn danger-btn" onClick={() => setConfirmOpen(true)}>
            <Icon name="trash" size={14} />
            {t('Sil')}
          </button>
          <button type="button" className="pill-btn" onClick={() => setSelection(new Set())}>
            {t('Vazgeç')}
          </button>
        </div>
      )}
      <Table
        rows={rows}
        selection={selection}
        sort={sort}
        allSelected={allSelected}
        onSort={onSort}
        onSelectAll={onSelectAll}
        onToggle={toggle}
        onOpen={openRow}
      />
      {form && <DomainForm initial={form.initial ?? undefined} onClose={() => setForm(null)} />}
      {confirmOpen && (
        <Modal
          title={t('Domainleri sil')}
          icon="trash"
          actions={
            <>
              <button type="button" className="pill-btn" onClick={() => setConfirmOpen(false)}>
                {t('İptal')}
              </button>
              <button type="button" className="pill-btn danger-btn" onClick={deleteSelected}>
                {t('Sil')}
              </button>
            </>
          }
        >
          <div className="modal-text">
            <BoldCount
              count={selected.length}
              text={t('{count} domain kaydı kalıcı olarak silinsin mi? Bu işlem geri alınamaz.', { count: selected.length })}
            />
          </div>
        </Modal>
      )}
      <DomainPrintReport domains={listed} total={total} bizde={bizde} musteride={musteride} />
    </div>
  );
}
