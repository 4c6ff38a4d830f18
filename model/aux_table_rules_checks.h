// The checks of the Auxiliary Table file's headers, one family per file,
// each taking the unit of the Table file and stopping the run through
// `aux_corrupt` when the entries break its rule. The header table
// (model/aux_header_table.h) files each under its header, with when it
// runs; model/aux_table_rules.h applies them.
#pragma once

#include <cstdint>

namespace hv::aux_rules {

// Statement groups, loop marks and the library generation (model/aux_table_rules_groups.cpp).
void generation_letter(std::int32_t unit);
void group_list_lengths(std::int32_t unit);
void group_kinds(std::int32_t unit);
void group_parts(std::int32_t unit);
void vodurar_parts(std::int32_t unit);
void group_tables(std::int32_t unit);
void group_list_total(std::int32_t unit);
void group_list_numbers(std::int32_t unit);
void group_list_heads(std::int32_t unit);
void loop_groups(std::int32_t unit);
void loop_indexes(std::int32_t unit);
void loop_sets(std::int32_t unit);
void loop_matches(std::int32_t unit);
void loop_marks(std::int32_t unit);

// Formulas, coefficients, variables and equations (model/aux_table_rules_coefficients.cpp).
void formula_map_lengths(std::int32_t unit);
void formula_ras_letters(std::int32_t unit);
void formula_init_letters(std::int32_t unit);
void formula_kind_letters(std::int32_t unit);
void formula_random_letters(std::int32_t unit);
void formula_coefficients(std::int32_t unit);
void formula_lhs_maps(std::int32_t unit);
void coefficient_arg_counts(std::int32_t unit);
void coefficient_marks(std::int32_t unit);
void coefficient_arg_sets(std::int32_t unit);
void coefficient_lengths(std::int32_t unit);
void mapping_domains(std::int32_t unit);
void mapping_codomains(std::int32_t unit);
void range_positions(std::int32_t unit);
void range_tests(std::int32_t unit);
void coefficient_vodurar_letters(std::int32_t unit);
void coefficient_types(std::int32_t unit);
void coefficient_assigned(std::int32_t unit);
void coefficient_update_letters(std::int32_t unit);
void mapping_kinds(std::int32_t unit);
void projections(std::int32_t unit);
void variable_arg_counts(std::int32_t unit);
void variable_arg_sets(std::int32_t unit);
void variable_list_lengths(std::int32_t unit);
void variable_coefficients(std::int32_t unit);
void equation_arg_counts(std::int32_t unit);
void equation_arg_sets(std::int32_t unit);

// Sets and subsets (model/aux_table_rules_sets.cpp).
void set_status_letters(std::int32_t unit);
void set_type_letters(std::int32_t unit);
void set_size_letters(std::int32_t unit);
void set_vodurar_letters(std::int32_t unit);
void set_size_bounds(std::int32_t unit);
void set_element_places(std::int32_t unit);
void set_file_numbers(std::int32_t unit);
void set_size_coefficients(std::int32_t unit);
void set_first_coefficients(std::int32_t unit);
void set_last_coefficients(std::int32_t unit);
void set_names(std::int32_t unit);
void set_files(std::int32_t unit);
void derived_sets(std::int32_t unit);
void subset_vodurar_letters(std::int32_t unit);
void subset_kind_letters(std::int32_t unit);
void subset_small_sets(std::int32_t unit);
void subset_big_sets(std::int32_t unit);
void subset_file_numbers(std::int32_t unit);
void subset_files(std::int32_t unit);
void subset_kinds(std::int32_t unit);
void subset_sizes(std::int32_t unit);
void subset_order(std::int32_t unit);
void set_coefficients(std::int32_t unit);

// Logical files, READ, TRANSFER, WRITE and DISPLAY statements, set mappings and updates
// (model/aux_table_rules_statements.cpp).
void file_kinds(std::int32_t unit);
void file_forms(std::int32_t unit);
void file_actual_names(std::int32_t unit);
void used_files(std::int32_t unit);
void read_files(std::int32_t unit);
void read_init_letters(std::int32_t unit);
void read_mapping_kinds(std::int32_t unit);
void read_args(std::int32_t unit);
void read_sets(std::int32_t unit);
void transfer_files(std::int32_t unit);
void write_file_numbers(std::int32_t unit);
void write_object_letters(std::int32_t unit);
void text_orders(std::int32_t unit);
void write_letters(std::int32_t unit);
void write_args(std::int32_t unit);
void write_objects(std::int32_t unit);
void write_kinds(std::int32_t unit);
void write_tables(std::int32_t unit);
void write_sets(std::int32_t unit);
void write_table_lengths(std::int32_t unit);
void write_variable_letters(std::int32_t unit);
void display_args(std::int32_t unit);
void display_objects(std::int32_t unit);
void display_sets(std::int32_t unit);
void mapping_domain_sets(std::int32_t unit);
void mapping_codomain_sets(std::int32_t unit);
void mapping_letters(std::int32_t unit);
void update_coefficients(std::int32_t unit);
void update_lengths(std::int32_t unit);

}  // namespace hv::aux_rules
