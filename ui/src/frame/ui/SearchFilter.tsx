import { Icon } from './Icon';

interface SearchFilterProps {
  value: string;
  onChange: (value: string) => void;
  // Already translated.
  placeholder: string;
}

// A screen's filter bar holding one growing search field.
export function SearchFilter({ value, onChange, placeholder }: SearchFilterProps) {
  return (
    <div className="crm-filters">
      <label className="filter grow">
        <Icon name="search" size={14} />
        <input value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} />
      </label>
    </div>
  );
}
